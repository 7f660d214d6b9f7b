/*
 * Maps a library item to the path of its preview file and moves pictures to and from such files.
 * Loading reads the whole file, tells a texture container from a plain DDS by its first words, and
 * decodes it to an opaque image. StorePreviewPicture ties the parts together: it picks the target
 * name, saves, loads the result back and removes a temporary file. The name counter and last clock
 * value in MakeTempRenderFile persist between calls.
 */
#include "library/previewfiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "foundation/log.h"
#include "library/previewpicture.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace pf = pixelformat;

namespace {

// A texture container: its header is this long, and the picture block it holds is named by
// the offset and length at these positions.
constexpr size_t kContainerHeader = 256;
constexpr size_t kContainerBlockOffset = 32;
constexpr size_t kContainerBlockLength = 36;
constexpr int kMaxTempNames = 50;

// A word that would run past the end reads as 0, so short files need no check by the caller: a
// 10-byte file that fails to load is logged as 0 x 0.
uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// The length test guarantees a whole header, so the block offset and length at 32 and 36 are
// really in the file.
bool IsContainer(std::span<const uint8_t> bytes) {
  return bytes.size() >= kContainerHeader && Word(bytes, 0) == kTextureContainerMagic &&
         Word(bytes, 4) == kTextureContainerVersion;
}

// The picture of a texture container's block; empty when the block does not lie inside the
// file (a truncated or damaged container) or does not decode.
platform::Image DecodeContainer(std::span<const uint8_t> bytes) {
  const uint64_t offset = Word(bytes, kContainerBlockOffset);
  const uint64_t length = Word(bytes, kContainerBlockLength);
  // The offset is tested first so that the subtraction cannot wrap. In a 1000-byte file a block at
  // 900 may be 100 bytes long; a length of 200 is refused.
  if (offset > bytes.size() || length > bytes.size() - offset || length == 0) return {};
  const std::span<const uint8_t> block = bytes.subspan(offset, length);
  // The block may hold an ordinary picture file or a DDS; DDS is tried only when the general
  // decoder gives nothing.
  platform::Image decoded = platform::Image::Decode(block.data(), block.size());
  if (!decoded.IsEmpty()) return PreviewBitmapOpaque(std::move(decoded));
  ScratchImage picture;
  if (!ReadDds(block, &picture, true)) return {};
  return PreviewBitmapFromPicture(picture);
}

bool Exists(const std::string& portable) {
  return PortablePathKind(portable) != platform::PathKind::kMissing;
}

}  // namespace

std::string GetPreviewFilePath(std::string_view item) {
  const std::string rel = MakeRelativeDataPath(item);
  if (rel.empty() || rel.find('*') != std::string::npos) return {};
  const PathParts parts = SplitPath(rel);
  const std::string fullFolder = GetFullFolderOfPath(rel);
  const std::string custom = GetCustomDataFolder();
  // The custom folder must end in a separator, since "Preview\" is appended directly. With
  // "C:\Data\" an item in "C:\Data\Chairs\" gets "C:\Data\Preview\Chairs\preview_<name>.dds".
  if (!custom.empty() && StartsWithNoCase(fullFolder, custom)) {
    return custom + "Preview\\" + fullFolder.substr(custom.size()) + "preview_" + parts.name +
           ".dds";
  }
  std::string file =
      GetFullDataPath(parts.drive + parts.folder + "preview\\preview_" + parts.name + ".dds");
  if (SuperFileMgr* files = GetSuperFileMgr(); files && !file.empty())
    files->RedirectToOverlay(rel, file);
  return file;
}

platform::Image LoadPreviewImage(std::string_view file) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (file.empty() || !files) return {};
  std::unique_ptr<DataStream> stream = files->Open(file, TextMode::kAnsi);
  if (!stream) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
  // Cut to what was really read, so that a short read is judged by its true length and not by zero
  // padding.
  bytes.resize(stream->Read(bytes.data(), bytes.size()));
  platform::Image image;
  if (IsContainer(bytes)) {
    image = DecodeContainer(bytes);
  } else {
    ScratchImage picture;
    if (ReadDds(bytes, &picture, true)) image = PreviewBitmapFromPicture(picture);
  }
  if (image.IsEmpty()) {
    const std::string path(file);
    LogMessage("Error loading %s (%d x %d)", path.c_str(), static_cast<int>(Word(bytes, 16)),
               static_cast<int>(Word(bytes, 20)));
  }
  return image;
}

bool SavePreviewImage(std::string_view file, const ScratchImage& picture, bool srgb) {
  if (file.empty() || picture.IsEmpty()) return false;
  ScratchImage out;
  if (!ConvertPicture(picture, pf::kB8G8R8A8Unorm, &out)) return false;
  out.TruncateMips(1);
  if (srgb) out.SetFormat(pf::kB8G8R8A8UnormSrgb);
  // Written as DDS whatever the name says: temporary render files end in ".tmp".
  const std::vector<uint8_t> bytes = WriteDds(out);
  const std::optional<std::filesystem::path> native = NativeFromPortable(file);
  // The order matters: no folder is made when encoding gave no bytes or the path has no native
  // form, and the folder exists before the write.
  return !bytes.empty() && native && CreateFolderPath(file) &&
         platform::WriteFileAtomic(
             *native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
             .ok();
}

std::string MakeTempRenderFile() {
  static uint32_t counter = 0;
  static uint32_t lastMs = 0;
  const std::string folder = GetCustomDataFolder() + "temp\\";
  CreateFolderPath(folder);
  std::string name;
  for (int attempt = 0; attempt < kMaxTempNames; ++attempt) {
    uint32_t ms = static_cast<uint32_t>(platform::TimerClockMilliseconds()) % 65536u;
    // The clock part wraps at 65536 but is held at its highest value: after 65530, a wrapped 3
    // becomes 65530. The counter, raised on every attempt, then keeps the names apart.
    if (ms < lastMs) ms = lastMs;
    lastMs = ms;
    char text[64];
    std::snprintf(text, sizeof text, "temp%u_%u.tmp", ++counter, ms);
    name = folder + text;
    if (!Exists(name)) break;
  }
  return name;
}

void DeletePreviewFile(std::string_view file) {
  if (std::optional<std::filesystem::path> native = NativeFromPortable(file)) {
    std::error_code ec;
    std::filesystem::remove(*native, ec);
  }
}

// Asking has a side effect: the folder is created, even if no picture is written afterwards.
bool IsPreviewWritable(std::string_view file) {
  SuperFileMgr* files = GetSuperFileMgr();
  return !file.empty() && files && CreateFolderPath(file) && files->IsWritable(file);
}

}  // namespace caldrix

namespace caldrix {

// Reading the file back gives the caller the same picture that a later load would give. When
// temporary, `file` is ignored and may be empty, and the temporary file is removed even if saving
// failed.
platform::Image StorePreviewPicture(const std::string& file, const ScratchImage& picture, bool srgb,
                                    bool temporary) {
  if (picture.IsEmpty()) return {};
  const std::string target = temporary ? MakeTempRenderFile() : file;
  platform::Image result;
  if (SavePreviewImage(target, picture, srgb)) result = LoadPreviewImage(target);
  if (temporary) DeletePreviewFile(target);
  return result;
}

}  // namespace caldrix
