/*
 * Turns a resource name into pixels on the CPU and those into a GPU texture, and hands out cached
 * textures by path. Load parses the name, then fills a solid colour or gradient or reads a file,
 * which passes through the container, DDS or toolkit decoder into SetImage. Colour adjustments
 * follow while the pixels are still on the CPU; CreateGpuResource then prepares, uploads and drops
 * them. The load flags steer these steps and are changed by them. The stored size may differ from
 * the logical size, which is the size of the picture proper.
 */
#include "render/textures/texture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "objects/resmgr.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resref.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "persist/tintedtexturename.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/texturespec.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace gpu = platform::gpu;
namespace pf = pixelformat;

namespace {

// The Texture constructor takes the value and advances it, so serials run 0, 1, 2 in order of
// construction, and a reload keeps its serial.
int32_t& SerialCounter() {
  static int32_t counter = 0;
  return counter;
}

// True implies that a file manager exists, which is why callers use GetSuperFileMgr() without a
// null check after it.
bool DeveloperMode() {
  const SuperFileMgr* files = GetSuperFileMgr();
  return files && files->developerMode();
}

// The smallest power of two at least `size`, kept within 4..8192.
uint32_t Pow2Within(uint32_t size) {
  // 3 gives 4 and 300 gives 512. A size above 8192 gives 8192, less than the size itself, so
  // callers must be ready to shrink.
  uint32_t pow2 = 4;
  while (pow2 < size && pow2 < 8192) pow2 *= 2;
  return pow2;
}

// Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 only for a single set
// bit: 256 & 255 is 0, but 96 & 95 is 64.
bool IsPow2Within(uint32_t size) { return size >= 4 && size <= 8192 && (size & (size - 1)) == 0; }

// A picture of the window toolkit's readers (B, G, R, A) as 8-bit RGBA.
bool DecodeToolkitPicture(std::span<const uint8_t> data, ScratchImage* picture) {
  const platform::Image decoded = platform::Image::Decode(data.data(), data.size());
  // Emptiness is tested before the signed sizes are cast, and Initialize then refuses sides beyond
  // its limit.
  if (decoded.IsEmpty() ||
      !picture->Initialize(pf::kR8G8B8A8Unorm, static_cast<uint32_t>(decoded.width()),
                           static_cast<uint32_t>(decoded.height())))
    return false;
  uint8_t* out = picture->Level(0).data();
  for (int y = 0; y < decoded.height(); ++y) {
    // Source rows are a stride apart, which may be more than 4 * width, while the output is
    // tightly packed and `out` simply runs on.
    const uint8_t* row = decoded.bits() + static_cast<ptrdiff_t>(y) * decoded.stride();
    for (int x = 0; x < decoded.width(); ++x, out += 4) {
      out[0] = row[4 * x + 2];
      out[1] = row[4 * x + 1];
      out[2] = row[4 * x + 0];
      out[3] = row[4 * x + 3];
    }
  }
  return true;
}

// DDS first, then the toolkit's readers (TGA and the other picture formats).
bool DecodePictureFile(std::span<const uint8_t> data, ScratchImage* picture) {
  // The toolkit's readers get the data only when it does not read as DDS.
  if (ReadDds(data, picture)) return true;
  return DecodeToolkitPicture(data, picture);
}

// The format a picture file would decode to, without decoding it where the header tells.
uint32_t PictureFileFormat(std::span<const uint8_t> data) {
  DdsInfo info;
  if (ReadDdsInfo(data, &info)) return info.format;
  // The toolkit's readers give 8-bit RGBA.
  return pf::kR8G8B8A8Unorm;
}

// Picture container layout.
constexpr size_t kContainerHeaderSize = 256;
// The level limit follows from the header: 14 entries of 8 bytes fill 32 to 144, where the alpha
// table starts, and 14 more end at 256, the header size. Raising it would make the tables overlap.
constexpr uint32_t kContainerMaxLevels = 14;

// Copied bytewise because the offset need not be aligned for a 32-bit read. The caller makes sure
// that four bytes are there.
uint32_t ContainerWord(std::span<const uint8_t> data, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, data.data() + offset, 4);
  return value;
}

// The size test comes first and guarantees the whole 256-byte header, so later reads of its words
// and tables need no check of their own.
bool IsContainer(std::span<const uint8_t> data) {
  return data.size() > 255 && ContainerWord(data, 0) == kTextureContainerMagic &&
         ContainerWord(data, 4) == kTextureContainerVersion;
}

// The block {offset, size} of entry `index` of the table at `table`, when it lies in the file.
bool ContainerBlock(std::span<const uint8_t> data, size_t table, uint32_t index,
                    std::span<const uint8_t>* block) {
  // Widened to 64 bits so that the sum below cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32
  // bits and pass the test.
  const uint64_t offset = ContainerWord(data, table + 8 * index);
  const uint64_t size = ContainerWord(data, table + 8 * index + 4);
  // A block may not start inside the header, so a zeroed table entry is refused as well.
  if (offset < kContainerHeaderSize || offset + size > data.size()) return false;
  *block = data.subspan(offset, size);
  return true;
}

// Run-length alpha of one level into the top bytes of its RGBA pixels. False for a run longer
// than a row.
bool DecodeAlphaPlane(std::span<const uint8_t> plane, uint8_t* pixels, uint32_t width,
                      uint32_t height) {
  // A code of 255 starts a run of a 16-bit length and an alpha value, 254 stands for alpha 255,
  // and any other code is the alpha itself. At width 4 the bytes 10, 254, 255, 2, 0, 128 give the
  // row 10, 255, 128, 128. Alpha 254 can therefore only be written as a run.
  size_t at = 0;
  uint32_t x = 0, y = 0;
  auto next = [&] {
    if (++x == width) {
      x = 0;
      ++y;
    }
  };
  // A plane that ends early is accepted: the pixels it does not reach keep the alpha they already
  // had.
  while (at < plane.size() && y < height) {
    const uint8_t code = plane[at++];
    if (code == 255) {
      // A run cut off by the end of the data ends the decoding without failing it.
      if (at + 3 > plane.size()) break;
      const uint32_t run = ReadLe16(&plane[at]);
      const uint8_t alpha = plane[at + 2];
      at += 3;
      if (run > width) return false;
      // A run stops at the end of its row; what is left of it is dropped.
      const uint32_t row = y;
      for (uint32_t i = 0; i < run && y == row; ++i) {
        pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = alpha;
        next();
      }
    } else {
      pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = code == 254 ? 255 : code;
      next();
    }
  }
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The length is compared first, since the subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= end.size() &&
         platform::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

// ---- Material library entries.

MaterialInfo* MaterialInfoTable::Find(std::string_view path) const {
  // The index holds positions in entries_, and each entry is allocated on its own, so a returned
  // pointer survives later additions and lasts until Clear.
  const auto found = index_.find(platform::NoCaseKey(path));
  return found == index_.end() ? nullptr : entries_[found->second].get();
}

MaterialInfo* MaterialInfoTable::Add(std::string_view path) {
  auto entry = std::make_unique<MaterialInfo>();
  entry->name = std::string(path);
  MaterialInfo* info = entry.get();
  // The size before the push is the position the new entry will get. Adding a path a second time
  // would point the index at the newer entry, so look it up with Find first.
  index_[platform::NoCaseKey(path)] = entries_.size();
  entries_.push_back(std::move(entry));

  if (ResourceInfoTable* table = GetResourceInfoTable()) {
    const ResourceInfoFolder* folder = nullptr;
    const ResourceInfo* found = FindResourceInfo(*table, path, 0, &folder);
    // The first two columns have no value in the row, so column i belongs to value i - 2. A row
    // whose length does not match is ignored and the defaults stay.
    if (found && folder && folder->columns.size() == found->values.size() + 2 &&
        folder->columns.size() > 2) {
      for (size_t i = 2; i < folder->columns.size(); ++i) {
        const std::string& column = table->Text(folder->columns[i]);
        const std::string& value = table->Text(found->values[i - 2]);
        // Only values that begin with a digit are read; an empty one, "-1" or ".5" leaves the
        // default.
        if (value.empty() || value[0] < '0' || value[0] > '9') continue;
        if (platform::EqualsNoCase(column, "_Size")) {
          // One number sets both sides, and a second after a comma replaces sizeY; sides below 1
          // are raised to 1. "2.5,0.5" gives 2.5 by 1, and "0,3" leaves sizeX and sizeIsDefault
          // alone but sets sizeY to 3.
          const float size = std::strtof(value.c_str(), nullptr);
          if (size > 0.00001f) {
            info->sizeX = info->sizeY = std::max(size, 1.0f);
            info->sizeIsDefault = false;
          }
          const size_t comma = value.find(',');
          if (comma != std::string::npos) {
            const float second = std::strtof(value.c_str() + comma + 1, nullptr);
            if (second > 0.00001f) info->sizeY = std::max(second, 1.0f);
          }
        } else if (platform::EqualsNoCase(column, "_Specular") ||
                   platform::EqualsNoCase(column, "_Smooth")) {
          // Both column names write the same field, so the later column wins when a row has both.
          info->specular = std::strtof(value.c_str(), nullptr);
        }
      }
    }
  }
  info->detailColour = FindDetailTexture(path, "~p");
  info->detailBump = FindDetailTexture(path, "~b");
  return info;
}

void MaterialInfoTable::Clear() {
  entries_.clear();
  index_.clear();
}

MaterialInfoTable& MaterialInfoTableOfProgram() {
  static MaterialInfoTable table;
  return table;
}

// ---- Texture.

Texture::Texture(std::string_view name, uint32_t flags)
    : Resource(name), loadFlags(flags), serial(SerialCounter()++) {}

Texture::~Texture() = default;

void Texture::Load() {
  // The view must still be in place here, as it tells a reload from a first load.
  if (!name().empty()) LogMessage(view ? "Reloading %s" : "Loading %s", name().c_str());
  image.Clear();
  view.reset();
  // A zero logical size makes SetImage take it from the new picture, unless the container loader
  // fills it in first.
  logicalWidth = logicalHeight = 0;
  const TextureSpec look = ParseTextureSpec(name());
  kind = static_cast<uint32_t>(look.kind);
  if (look.kind == kTextureSolidColour) {
    MakeSolidColour(look.colour);
  } else if (look.kind == kTextureGradient) {
    MakeGradient(look.gradientColour1, look.gradientColour2);
  } else {
    LoadFile(look);
  }
  // The result is not needed: without a device the pixels stay in `image`, and ReadyTextureView
  // tries again later.
  CreateGpuResource();
}

void Texture::MakeSolidColour(uint32_t colour) {
  ScratchImage picture;
  // 32 is already a power of two, so PrepareForGpu does not resample the picture.
  picture.Initialize(pf::kR8G8B8A8Unorm, 32, 32);
  std::span<uint8_t> pixels = picture.Level(0);
  // The four bytes are copied in memory order, so on a little-endian machine the lowest byte of
  // the colour becomes red.
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &colour, 4);
  SetImage(std::move(picture));
  // kTexUncompressed keeps PrepareForGpu from block-compressing the pixels. kTexFromFile is set
  // although no file was read, since its absence marks a picture replaced by the default.
  loadFlags |= kTexUncompressed | kTexFromFile;
}

void Texture::MakeGradient(uint32_t colour1, uint32_t colour2) {
  ScratchImage picture;
  picture.Initialize(pf::kR8G8B8A8Unorm, 256, 256);
  FillGradient(picture.Level(0).data(), 256, 256, 256, colour1, colour2, false);
  SetImage(std::move(picture));
  loadFlags |= kTexFromFile | kTexUncompressed;
}

bool ReadDataFile(std::string_view path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || path.empty()) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kAnsi);
  if (!stream) return false;
  const uint64_t size = stream->Size();
  bytes->resize(static_cast<size_t>(size));
  // A short read counts as a failure, so callers do not get a buffer whose tail is only the zeros
  // of the resize.
  if (stream->Read(bytes->data(), bytes->size()) != bytes->size()) {
    bytes->clear();
    return false;
  }
  return true;
}

void Texture::LoadFile(const TextureSpec& look) {
  std::string path = SplitResourcePath(name());
  std::string base;
  // A tinted name is loaded from its base picture; the tint itself arrives through the parsed spec
  // in ApplyAdjustments.
  if (ParseTintedTextureName(path, &base) != 0) {
    // No layer opens a tinted name; the used-files record learns of it here.
    if (DeveloperMode()) GetSuperFileMgr()->RecordUsedFile(GetFullDataPath(path));
    path = base;
  }
  std::vector<uint8_t> bytes;
  // A file that exists but does not decode falls back to the default picture just like a missing
  // one.
  if (ReadDataFile(path, &bytes) && LoadFromMemory(bytes)) {
    loadFlags |= kTexFromFile;
  } else {
    LogMessage("Texture %s not found, loading %s", path.c_str(),
               std::string(kDefaultTexturePath).c_str());
    if (!ReadDataFile(kDefaultTexturePath, &bytes) || !LoadFromMemory(bytes)) {
      ReportFatalError("Error opening %s", std::string(kDefaultTexturePath).c_str());
      return;
    }
    loadFlags &= ~kTexFromFile;
  }
  // Adjustments also apply to the default picture. They must come before Load calls
  // CreateGpuResource, which empties `image`.
  ApplyAdjustments(look);
  // This is the time of the requested file, even when the default picture took its place.
  if (DeveloperMode()) fileTime = GetSuperFileMgr()->GetFileTime(path);
}

bool Texture::LoadFromMemory(std::span<const uint8_t> data) {
  ScratchImage picture;
  if (IsContainer(data)) {
    if (!LoadPictureContainer(data, &picture)) return false;
  } else if (!DecodePictureFile(data, &picture)) {
    return false;
  }
  // A texture here has a single item. Of six items the one kept is number 4, the +Z face in cube
  // order; otherwise it is the first.
  if (picture.itemCount() > 1) picture.KeepItem(picture.itemCount() == 6 ? 4 : 0);
  // Data that came compressed may be compressed again after PrepareForGpu had to decode it.
  // Floating-point data must not be, and kTexLinear keeps it from being read as sRGB.
  if (IsBlockCompressedFormat(picture.format())) {
    loadFlags &= ~kTexUncompressed;
  } else if (IsFloatPixelFormat(picture.format())) {
    loadFlags |= kTexUncompressed | kTexLinear;
  }
  if (picture.mipLevels() > 1 && (loadFlags & kTexAsLoaded)) picture.TruncateMips(1);
  SetImage(std::move(picture));
  // The flag is tested only now because LoadPictureContainer may just have set it, and the fitting
  // needs the sizes set by SetImage.
  if (loadFlags & kTexFitPow2) FitAndPadPow2();
  return true;
}

bool Texture::LoadPictureContainer(std::span<const uint8_t> data, ScratchImage* picture) {
  const uint32_t logicalW = ContainerWord(data, 8), logicalH = ContainerWord(data, 12);
  const uint32_t storedW = ContainerWord(data, 16), storedH = ContainerWord(data, 20);
  const uint32_t levels = ContainerWord(data, 24);
  uint16_t alphaPlanes = 0;
  std::memcpy(&alphaPlanes, data.data() + 28, 2);
  // Every count and block is checked before use: a damaged container fails the load.
  if (levels < 1 || levels > kContainerMaxLevels || alphaPlanes > kContainerMaxLevels ||
      logicalW == 0 || logicalH == 0 || logicalW > ScratchImage::kMaxSize ||
      logicalH > ScratchImage::kMaxSize)
    return false;
  // Either flag settles the question of alpha, so DecideAlpha returns at once and does not scan
  // the pixels.
  loadFlags |= (data[30] & 1) ? kTexHasAlpha : kTexOpaque;
  std::span<const uint8_t> block;
  if (!ContainerBlock(data, 32, 0, &block)) return false;
  // This path leaves the logical size unset, so after Load has zeroed it SetImage takes the size
  // of the decoded picture.
  if (PictureFileFormat(block) != pf::kR8G8B8A8Unorm) {
    // Another format: level 0 is the whole picture, and its alpha planes do not apply.
    return DecodePictureFile(block, picture);
  }
  ScratchImage result;
  // Initialize bounds the stored size and refuses more levels than the size allows, which is why
  // only the logical size is tested above.
  if (!result.Initialize(pf::kR8G8B8A8Unorm, storedW, storedH, levels)) return false;
  for (uint32_t level = 0; level < levels; ++level) {
    ScratchImage decoded;
    if (!ContainerBlock(data, 32, level, &block) || !DecodePictureFile(block, &decoded) ||
        (decoded.format() != pf::kR8G8B8A8Unorm &&
         !ConvertPicture(decoded, pf::kR8G8B8A8Unorm, &decoded)))
      return false;
    // Copied pixel for pixel into the level's top-left corner, clipped to the level.
    const uint32_t copyW = std::min(decoded.width(), result.LevelWidth(level));
    // Where the decoded picture is smaller than the level, the remainder keeps the zeros from
    // Initialize.
    const uint32_t copyH = std::min(decoded.height(), result.LevelHeight(level));
    uint8_t* dest = result.Level(level).data();
    const uint8_t* source = decoded.Level(0).data();
    for (uint32_t y = 0; y < copyH; ++y)
      std::memcpy(dest + static_cast<size_t>(y) * result.LevelWidth(level) * 4,
                  source + static_cast<size_t>(y) * decoded.width() * 4, copyW * 4u);
  }
  // Alpha goes in after the colours, as the row copies above would overwrite it. Planes beyond the
  // last level are ignored.
  for (uint32_t level = 0; level < std::min<uint32_t>(alphaPlanes, levels); ++level) {
    if (!ContainerBlock(data, 144, level, &block) ||
        !DecodeAlphaPlane(block, result.Level(level).data(), result.LevelWidth(level),
                          result.LevelHeight(level)))
      return false;
  }
  // Set before LoadFromMemory calls SetImage, which then computes the aspect from this size and
  // not from the stored one.
  logicalWidth = logicalW;
  logicalHeight = logicalH;
  // Fitting is asked for only if the stored size is not a power of two and differs from the
  // logical one. 300x200 stored with 290x200 logical sets the flag; 512x256 stored with 500x200
  // logical does not.
  if (!(IsPow2Within(storedW) && IsPow2Within(storedH)) &&
      (logicalW != storedW || logicalH != storedH))
    loadFlags |= kTexFitPow2;
  *picture = std::move(result);
  return true;
}

void Texture::SetImage(ScratchImage picture) {
  image = std::move(picture);
  width = image.width();
  height = image.height();
  mipLevels = image.mipLevels();
  format = image.format();
  // A logical size already present wins over the size of the pixels, so padded or resampled
  // pictures keep their true aspect.
  if (logicalWidth && logicalHeight) {
    aspect = static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight);
  } else {
    logicalWidth = width;
    logicalHeight = height;
    aspect = height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  }
}

bool Texture::Decompress() {
  // Uncompressed pictures need no work, so the result only tells whether there are pixels at all.
  if (!IsBlockCompressedFormat(image.format())) return !image.IsEmpty();
  ScratchImage decoded;
  if (!DecompressPicture(image, &decoded)) return false;
  // SetImage would fill in a logical size of zero; putting the pair back leaves it exactly as it
  // was.
  const uint32_t keepW = logicalWidth, keepH = logicalHeight;
  SetImage(std::move(decoded));
  logicalWidth = keepW;
  logicalHeight = keepH;
  return true;
}

bool Texture::ConvertToRGBA8() {
  if (!Decompress()) return false;
  if (image.format() == pf::kR8G8B8A8Unorm) return true;
  // The sRGB twin has the same bytes, so a new label is enough. The meaning is not lost for the
  // GPU, as CreateGpuResource chooses sRGB by kTexLinear.
  if (image.format() == pf::kR8G8B8A8UnormSrgb) {
    image.SetFormat(pf::kR8G8B8A8Unorm);
    format = image.format();
    return true;
  }
  ScratchImage converted;
  if (!ConvertPicture(image, pf::kR8G8B8A8Unorm, &converted)) return false;
  image = std::move(converted);
  format = image.format();
  return true;
}

// Logical size and aspect stay, so a stretched picture still knows its proportions. The result has
// one level whatever the input had, and on failure the old image is kept.
bool Texture::Resize(uint32_t newWidth, uint32_t newHeight) {
  ScratchImage resized;
  if (!ResizePicture(image, newWidth, newHeight, &resized)) return false;
  image = std::move(resized);
  width = image.width();
  height = image.height();
  mipLevels = image.mipLevels();
  return true;
}

bool Texture::FitAndPadPow2() {
  if (image.IsEmpty()) return false;
  // Oversized pictures shrink with their proportions kept: 16384x4096 becomes 8192x2048. This must
  // happen before Pow2Within, which would cap the side and leave no room for the copy.
  if (width > 8192 || height > 8192) {
    uint32_t newW = 8192, newH = 8192;
    if (width >= height) {
      newH = std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(8192.0 * height / width)));
    } else {
      newW = std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(8192.0 * width / height)));
    }
    if (!ConvertToRGBA8() || !Resize(newW, newH)) return false;
    logicalWidth = newW;
    logicalHeight = newH;
    aspect = static_cast<float>(newW) / static_cast<float>(newH);
  }
  const uint32_t pow2W = Pow2Within(width), pow2H = Pow2Within(height);
  // Nothing is padded when the picture already fills the target or its logical size would not fit.
  if ((logicalWidth == pow2W && logicalHeight == pow2H) || logicalWidth > pow2W ||
      logicalHeight > pow2H)
    return true;
  if (!ConvertToRGBA8()) return false;
  ScratchImage padded;
  if (!padded.Initialize(pf::kR8G8B8A8Unorm, pow2W, pow2H)) return false;
  // Centres the logical area: 300x200 in 512x256 starts at 256 - 150 = 106 and 128 - 100 = 28.
  // GetPictureArea computes the same margins as fractions, so the two must change together.
  const uint32_t x0 = pow2W / 2 - logicalWidth / 2, y0 = pow2H / 2 - logicalHeight / 2;
  // The logical size may exceed the stored one, and the copy must not read past the stored pixels.
  // The border around it stays zero, alpha included.
  const uint32_t copyW = std::min(logicalWidth, width), copyH = std::min(logicalHeight, height);
  for (uint32_t y = 0; y < copyH; ++y)
    std::memcpy(padded.Level(0).data() + ((static_cast<size_t>(y0) + y) * pow2W + x0) * 4,
                image.Level(0).data() + static_cast<size_t>(y) * width * 4, copyW * 4u);
  // The logical size must survive the padding, since GetPictureArea finds the picture inside the
  // texture by it.
  const uint32_t keepW = logicalWidth, keepH = logicalHeight;
  SetImage(std::move(padded));
  logicalWidth = keepW;
  logicalHeight = keepH;
  return true;
}

void Texture::DecideAlpha() {
  // Once either flag is set the answer stands, whether it came from the caller, a container or an
  // earlier pass.
  if (loadFlags & (kTexHasAlpha | kTexOpaque)) return;
  const std::string file = SplitResourcePath(name());
  // The order matters: a dynamic texture counts as having alpha even when it also carries a normal
  // map or opaque hint.
  if (loadFlags & kTexDynamic) {
    loadFlags |= kTexHasAlpha;
  } else if (loadFlags & (kTexNormalMap | kTexOpaqueHint)) {
    loadFlags |= kTexOpaque;
  } else if (EndsWithNoCase(file, ".jpg") || EndsWithNoCase(file, ".jpeg") ||
             EndsWithNoCase(file, ".bmp") || EndsWithNoCase(file, ".pdf")) {
    loadFlags |= kTexOpaque;
  } else {
    // The last resort is to scan level 0. Alpha from 0xF8 up still counts as opaque, and the scan
    // stops at the first lower value. Formats other than 8-bit RGBA count as opaque.
    bool alpha = false;
    if (image.format() == pf::kR8G8B8A8Unorm || image.format() == pf::kR8G8B8A8UnormSrgb) {
      std::span<const uint8_t> pixels = image.Level(0);
      for (size_t i = 3; i < pixels.size() && !alpha; i += 4) alpha = pixels[i] < 0xF8;
    }
    loadFlags |= alpha ? kTexHasAlpha : kTexOpaque;
  }
}

bool Texture::PrepareForGpu() {
  if (image.IsEmpty()) return false;
  // Compressed data with its own mips goes up untouched, with no resizing and no decision about
  // alpha. With a single level it is decoded below, because the mip chain is made from
  // uncompressed pixels.
  if (IsBlockCompressedFormat(image.format()) && image.mipLevels() > 1) return true;
  if (!Decompress()) return false;
  // DecideAlpha scans and CompressPicture accepts only RGBA order, so BGRA is converted before
  // either runs.
  if ((image.format() == pf::kB8G8R8A8Unorm || image.format() == pf::kB8G8R8A8UnormSrgb) &&
      !ConvertToRGBA8())
    return false;
  DecideAlpha();
  const uint32_t pow2W = Pow2Within(width), pow2H = Pow2Within(height);
  // The picture is stretched here, not padded: 300x200 becomes 512x256. Resize leaves one level,
  // so the next step builds a fresh chain even if the file brought one.
  if ((pow2W != width || pow2H != height) && !Resize(pow2W, pow2H)) return false;
  if (image.mipLevels() == 1) {
    if (!GenerateMipChain(&image)) return false;
    mipLevels = image.mipLevels();
  }
  if (!(loadFlags & kTexUncompressed)) {
    const bool srgb = image.format() == pf::kR8G8B8A8UnormSrgb;
    // A normal map takes BC5 even if it has alpha, and BC5 stores only red and green. Otherwise
    // alpha selects BC3 and its absence BC1.
    uint32_t target = (loadFlags & kTexNormalMap)  ? pf::kBC5Unorm
                      : (loadFlags & kTexHasAlpha) ? pf::kBC3Unorm
                                                   : pf::kBC1Unorm;
    // CompressPicture leaves the choice of an sRGB target to its caller; BC5 has no such twin in
    // the format list.
    if (srgb && target == pf::kBC1Unorm) target = pf::kBC1UnormSrgb;
    if (srgb && target == pf::kBC3Unorm) target = pf::kBC3UnormSrgb;
    ScratchImage compressed;
    if (!CompressPicture(image, target, &compressed)) return false;
    image = std::move(compressed);
    format = image.format();
  }
  return true;
}

// An sRGB label or the `srgb` argument is enough for the sRGB twin; the BC5, float and
// single-channel formats ignore the argument. BGRA gives kUnknown, so it has to be converted
// beforehand.
gpu::Format GpuFormatOfPicture(uint32_t format, bool srgb) {
  switch (format) {
    case pf::kR8G8B8A8Unorm:
    case pf::kR8G8B8A8UnormSrgb:
      return srgb || format == pf::kR8G8B8A8UnormSrgb ? gpu::Format::kR8G8B8A8UnormSrgb
                                                      : gpu::Format::kR8G8B8A8Unorm;
    case pf::kBC1Unorm:
    case pf::kBC1UnormSrgb:
      return srgb || format == pf::kBC1UnormSrgb ? gpu::Format::kBC1UnormSrgb
                                                 : gpu::Format::kBC1Unorm;
    case pf::kBC3Unorm:
    case pf::kBC3UnormSrgb:
      return srgb || format == pf::kBC3UnormSrgb ? gpu::Format::kBC3UnormSrgb
                                                 : gpu::Format::kBC3Unorm;
    case pf::kBC5Unorm:
      return gpu::Format::kBC5Unorm;
    case pf::kR16G16B16A16Float:
      return gpu::Format::kR16G16B16A16Float;
    case pf::kR11G11B10Float:
      return gpu::Format::kR11G11B10Float;
    case pf::kR8Unorm:
      return gpu::Format::kR8Unorm;
    default:
      return gpu::Format::kUnknown;
  }
}

std::shared_ptr<const platform::gpu::View> ReadyTextureView(Texture* texture) {
  if (!texture) return nullptr;
  // Catches up for textures loaded before there was a device. The result can still be null, for
  // instance for textures kept on the CPU by their flags.
  if (!texture->view && !texture->image.IsEmpty() && Device()) texture->CreateGpuResource();
  return texture->view;
}

bool Texture::CreateGpuResource() {
  // The two CPU flags end here, before any preparation, and the pixels stay in `image` with no
  // view made.
  if (loadFlags & kTexCpuRgba) return ConvertToRGBA8();
  if (loadFlags & kTexCpuAsLoaded) return true;
  if (image.IsEmpty()) return false;
  if (!(loadFlags & kTexAsLoaded)) PrepareForGpu();
  RenderDevice* device = Device();
  // Returning here keeps the prepared pixels, so a later call can upload them.
  if (!device || !device->IsCreated()) return false;

  // The GPU has no BGRA storage: such pictures go up as RGBA.
  if (image.format() == pf::kB8G8R8A8Unorm || image.format() == pf::kB8G8R8A8UnormSrgb) {
    ScratchImage converted;
    const uint32_t target =
        image.format() == pf::kB8G8R8A8Unorm ? pf::kR8G8B8A8Unorm : pf::kR8G8B8A8UnormSrgb;
    if (!ConvertPicture(image, target, &converted)) return false;
    image = std::move(converted);
  }
  // Colour is taken as sRGB unless kTexLinear says otherwise, whatever label the pixels carry.
  const bool srgb = !(loadFlags & kTexLinear);
  const gpu::Format gpuFormat = GpuFormatOfPicture(image.format(), srgb);
  if (gpuFormat == gpu::Format::kUnknown) return false;
  gpu::TextureDesc desc;
  desc.format = gpuFormat;
  desc.width = image.width();
  desc.height = image.height();
  desc.mipLevels = image.mipLevels();
  desc.bindings = gpu::kBindShaderResource;
  gpu::Status status = gpu::Status::kOk;
  gpu::Texture created = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "texture", __LINE__)) return false;
  for (uint32_t level = 0; level < image.mipLevels(); ++level) {
    std::span<const uint8_t> pixels = image.Level(level);
    gpu::WriteLevel(created, level, 0, std::as_bytes(pixels));
  }
  gpu::View made = gpu::View::Create(created, gpu::ViewKind::kShaderResource, gpuFormat, &status);
  if (!CheckGpuResult(status, "texture", __LINE__)) return false;
  view = std::make_shared<const gpu::View>(std::move(made));
  // The sizes and format are copied from the uploaded picture because `image` is emptied next.
  // After that, methods that need pixels fail until the texture is loaded again.
  width = image.width();
  height = image.height();
  mipLevels = image.mipLevels();
  format = image.format();
  image.Clear();
  return true;
}

bool Texture::ApplyAdjustments(const TextureSpec& look) {
  // Leaving early matters for more than speed: the conversion below would decode a compressed
  // picture for no change.
  if (look.kind == kTexturePicture && !look.brightness && !look.contrast && !look.saturation &&
      !look.hue && !look.tint)
    return true;
  if (!ConvertToRGBA8()) return false;
  // Each level is adjusted on its own, so a chain that came with the file stays in step with level
  // 0.
  for (uint32_t level = 0; level < image.mipLevels(); ++level) {
    uint8_t* pixels = image.Level(level).data();
    const uint32_t w = image.LevelWidth(level), h = image.LevelHeight(level);
    AdjustImageColors(pixels, pixels, w, h, w, w, look.brightness, look.contrast, look.saturation,
                      look.hue, look.tint, false);
  }
  return true;
}

void Texture::LoadFromGpuTexture(const gpu::View& source, uint32_t flags) {
  loadFlags = flags;
  const TextureSpec look = ParseTextureSpec(name());
  kind = static_cast<uint32_t>(look.kind);
  view.reset();
  image.Clear();
  // Dropping the cached pointer makes the next GetMaterialInfo look the entry up again.
  materialInfo_ = nullptr;
  logicalWidth = logicalHeight = 0;
  if (look.kind == kTextureSolidColour) {
    MakeSolidColour(look.colour);
    CreateGpuResource();
    return;
  }
  // Opaque pictures are read back without their alpha.
  ScratchImage picture =
      ReadBackTexture(source, (flags & kTexOpaqueHint) != 0, "Texture " + name());
  if (picture.IsEmpty()) return;
  if (picture.format() == pf::kR16G16B16A16Float) {
    if (!ConvertPicture(picture, pf::kR8G8B8A8Unorm, &picture)) return;
    // With the opaque hint, whatever alpha came through the conversion is overwritten by 255.
    if (flags & kTexOpaqueHint) {
      std::span<uint8_t> pixels = picture.Level(0);
      for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
  }
  SetImage(std::move(picture));
  if (loadFlags & kTexFitPow2) FitAndPadPow2();
  // As in LoadFile, the colours are adjusted before the upload takes the pixels away.
  ApplyAdjustments(look);
  CreateGpuResource();
}

const MaterialInfo* Texture::GetMaterialInfo() {
  if (materialInfo_) return materialInfo_;
  const std::string key = MakeRelativeDataPath(SplitResourcePath(name()));
  MaterialInfoTable& table = MaterialInfoTableOfProgram();
  // Find goes before Add, so textures that share a file share one entry, and the pointer is kept
  // for later calls.
  materialInfo_ = table.Find(key);
  if (!materialInfo_) materialInfo_ = table.Add(key);
  return materialInfo_;
}

// ---- The cache getter and the well-known textures.

PictureArea GetPictureArea(const Texture* texture) {
  PictureArea area;
  if (!texture || texture->width == 0 || texture->height == 0) return area;
  // A logical size of zero means none was recorded, and the stored size stands in for it.
  const uint32_t w = texture->logicalWidth ? texture->logicalWidth : texture->width;
  const uint32_t h = texture->logicalHeight ? texture->logicalHeight : texture->height;
  area.aspect = h ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  // Only a fitted picture was padded; any other picture was stretched over the whole texture.
  if (!(texture->loadFlags & kTexFitPow2) || w > texture->width || h > texture->height) return area;
  // Half of the unused share lies on each side: 300 in 512 gives u0 = (1 - 0.586) / 2 = 0.207 and
  // u1 = 0.793, and 0.207 * 512 is the 106 pixels that FitAndPadPow2 leaves.
  area.u0 = (1.0f - static_cast<float>(w) / static_cast<float>(texture->width)) / 2.0f;
  area.u1 = 1.0f - area.u0;
  area.v0 = (1.0f - static_cast<float>(h) / static_cast<float>(texture->height)) / 2.0f;
  area.v1 = 1.0f - area.v0;
  return area;
}

Texture* GetTexture(std::string_view path, uint32_t flags) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  ResMgr& textures = registries->textures();
  const std::string key = MakeRelativeDataPath(path);
  if (Resource* found = textures.Find(key)) {
    Texture* texture = static_cast<Texture*>(found);
    // Reloading works on the same object, so pointers held elsewhere stay good. For a cached
    // texture the other flags of the call have no effect.
    if (flags & kTexReload) texture->Load();
    return texture;
  }
  // kTexReload is a request for this call and not a property of the texture, so it is not stored.
  auto* texture = new Texture(key, flags & ~kTexReload);
  texture->Load();
  // The texture is added even when its file was missing, so later calls for that path get the
  // default picture without another search.
  textures.Add(texture);
  return texture;
}

namespace {

std::string NextTempTextureName() {
  static uint32_t counter = 0;
  return "tmp_tex" + std::to_string(++counter);
}

}  // namespace

Texture* CreateTempTexture(ScratchImage picture, uint32_t loadFlags) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  auto* texture = new Texture(NextTempTextureName(), loadFlags);
  texture->SetImage(std::move(picture));
  // Load is bypassed, since the generated name has no file behind it; the pixels set above are
  // uploaded directly.
  texture->CreateGpuResource();
  registries->textures().Add(texture);
  return texture;
}

Texture* CreateViewTexture(std::shared_ptr<const gpu::View> view, uint32_t width, uint32_t height,
                           uint32_t loadFlags) {
  ResourceRegistries* registries = GetResourceRegistries();
  // Both a null pointer and a pointer to an empty view are refused.
  if (!registries || !view || !*view) return nullptr;
  auto* texture = new Texture(NextTempTextureName(), loadFlags);
  // Such a texture has a view but no pixels, so ReadyTextureView returns the view as it is and
  // does not try to create one.
  texture->view = std::move(view);
  texture->width = texture->logicalWidth = width;
  texture->height = texture->logicalHeight = height;
  texture->aspect = height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  registries->textures().Add(texture);
  return texture;
}

namespace {

// The position in this table is the index that callers pass, so entries must not be reordered. Two
// paths appear twice in a row; GetTexture caches by path, so each pair shares one texture, and the
// flags of the first load hold. Both pairs therefore carry equal flags.
constexpr std::array<DefaultTextureEntry, kDefaultTextureCount> kDefaultTextures = {{
    {"data\\default\\default_empty.dds", 0x84},
    {"data\\default\\default_empty.dds", 0x84},
    {"data\\default\\default_black.dds", 0x4},
    {"data\\default\\default_white.dds", 0x4},
    {"data\\default\\default_bump.dds", 0x180},
    {"data\\default\\roughcut_bump.dds", 0x180},
    {"data\\default\\roughface_bump.dds", 0x180},
    {"data\\default\\brdf.dds", 0x84},
    {"data\\effect\\waterwaves.dds", 0x84},
    {"data\\default\\noise.dds", 0x84},
    {"data\\default\\noise_raw.dds", 0x20},
    {"data\\default\\dither.dds", 0x84},
    {"data\\default\\dithernoise.dds", 0x8c},
    {"data\\default\\bayerfilter.dds", 0x8c},
    {"data\\default\\previewback.dds", 0x4},
    {"data\\ui\\litline.dds", 0xc},
    {"data\\ui\\selline.dds", 0xc},
    {"data\\ui\\selrect.dds", 0xc},
    {"data\\ui\\ctrlpoint.dds", 0xc},
    {"data\\ui\\closectrlpoint.dds", 0xc},
    {"data\\ui\\grayctrlpoint.dds", 0xc},
    {"data\\ui\\SelCtrlPoint.dds", 0xc},
    {"data\\ui\\lockedctrlpoint.dds", 0xc},
    {"data\\ui\\sellockedctrlpoint.dds", 0xc},
    {"data\\ui\\tanpoint.dds", 0xc},
    {"data\\ui\\axis.dds", 0x4},
    {"data\\ui\\snaps.dds", 0xc},
    {"data\\ui\\rotatehandle.dds", 0xc},
    {"data\\ui\\scalehandle.dds", 0xc},
    {"data\\ui\\axisxzhandle.dds", 0xc},
    {"data\\ui\\rotatetool.dds", 0xc},
    {"data\\ui\\tervalocam\\icon_arrow.dds", 0},
    {"data\\ui\\tervalocam\\icon_arrow_stop.dds", 0},
    {"data\\ui\\tervalocam\\icon_cut.dds", 0},
    {"data\\ui\\tervalocam\\icon_text.dds", 0},
    {"data\\stringlight\\bulb_mini.dds", 0},
    {"data\\stringlight\\bulb_c.dds", 0},
    {"data\\stringlight\\bulb_globe.dds", 0},
    {"data\\stringlight\\bulb_icicle.dds", 0},
    {"data\\stringlight\\bulb_meteor.dds", 0},
    {"data\\stringlight\\bulb_glow.dds", 0},
    {"data\\ui\\linetype_solid.dds", 0xc},
    {"data\\ui\\linetype_solid.dds", 0xc},
    {"data\\ui\\linetype_dot.dds", 0xc},
    {"data\\ui\\linetype_dash.dds", 0xc},
    {"data\\ui\\linetype_dotdash.dds", 0xc},
    {"data\\ui\\linetype_dotdotdash.dds", 0xc},
}};

std::array<ResRef<Texture>, kDefaultTextureCount>& DefaultTextureRefs() {
  static std::array<ResRef<Texture>, kDefaultTextureCount> refs;
  return refs;
}

}  // namespace

const DefaultTextureEntry& GetDefaultTextureEntry(int index) {
  // An index out of range is clamped to the first or last entry, unlike in GetDefaultTexture,
  // which returns null for it.
  return kDefaultTextures[static_cast<size_t>(std::clamp(index, 0, kDefaultTextureCount - 1))];
}

Texture* GetDefaultTexture(int index) {
  if (index < 0 || index >= kDefaultTextureCount) return nullptr;
  ResRef<Texture>& ref = DefaultTextureRefs()[static_cast<size_t>(index)];
  // Loaded on first request and then held by the reference until ReleaseDefaultTextures.
  if (!ref) {
    const DefaultTextureEntry& entry = kDefaultTextures[static_cast<size_t>(index)];
    ref.Set(GetTexture(entry.path, entry.loadFlags));
  }
  return ref.get();
}

// Does not load anything: null means the index is out of range or the texture has not been
// requested yet.
Texture* FindDefaultTexture(int index) {
  if (index < 0 || index >= kDefaultTextureCount) return nullptr;
  return DefaultTextureRefs()[static_cast<size_t>(index)].get();
}

// The references become empty but stay usable, so a later GetDefaultTexture asks GetTexture again.
void ReleaseDefaultTextures() {
  for (ResRef<Texture>& ref : DefaultTextureRefs()) ref.Reset();
}

}  // namespace caldrix
