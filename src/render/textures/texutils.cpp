/*
 * Works on raw 32-bit pixel buffers and on whole textures: adjusting, sharpening and filling the
 * former, finding, uploading, reading back and saving the latter. Colour adjustment folds hue,
 * saturation and contrast into one matrix before its pixel loop starts. Sharpening takes its
 * centre weight from a process-wide value that has to be set beforehand, together with a matching
 * scale argument. The GPU functions check the result of their calls and answer failure with a null
 * view or an empty picture. Saving passes the adjustments to the Texture loader inside the texture
 * name that FormatTextureSpec builds.
 */
#include "render/textures/texutils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <tbb/parallel_for.h>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "persist/tintedtexturename.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;
namespace pf = pixelformat;

namespace {

// 4x4 colour matrices applied to row vectors (output = input x M).
using Mat4 = std::array<std::array<double, 4>, 4>;

Mat4 Identity() {
  Mat4 m{};
  for (int i = 0; i < 4; ++i) m[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1.0;
  return m;
}

// With row vectors the left factor acts first, so Multiply(m, next) appends `next` to the steps
// already gathered in `m`.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 c{};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      for (size_t k = 0; k < 4; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

// The point counts as having a fourth coordinate of 1, which is why row 3 is added as a
// translation.
void Transform(const Mat4& m, double x, double y, double z, double out[3]) {
  for (size_t j = 0; j < 3; ++j) out[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
}

// The rotations take a sine and cosine instead of an angle, because HueRotation knows those of its
// fixed turns as plain roots.
Mat4 XRotation(double s, double c) {
  Mat4 m = Identity();
  m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
  return m;
}
Mat4 YRotation(double s, double c) {
  Mat4 m = Identity();
  m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
  return m;
}
Mat4 ZRotation(double s, double c) {
  Mat4 m = Identity();
  m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
  return m;
}
// Adds dx * x + dy * y to z and leaves x and y alone, so the same shear with negated arguments
// undoes it.
Mat4 ZShear(double dx, double dy) {
  Mat4 m = Identity();
  m[0][2] = dx, m[1][2] = dy;
  return m;
}

constexpr double kRedWeight = 0.3, kGreenWeight = 0.59, kBlueWeight = 0.11;

// Rotation of the hue by `angle` about the grey axis in a space sheared so that the plane of
// equal luminance is level: grey stays grey and no colour changes its luminance.
Mat4 HueRotation(double angle) {
  const double root2 = std::sqrt(2.0), root3 = std::sqrt(3.0);
  // These two turns lay the grey diagonal on the z axis: (1, 1, 1) goes to (0, sqrt 2) in y and z,
  // then to (0, 0, sqrt 3).
  Mat4 m = Multiply(Identity(), XRotation(1.0 / root2, 1.0 / root2));
  m = Multiply(m, YRotation(-1.0 / root3, root2 / root3));
  double lum[3];
  Transform(m, kRedWeight, kGreenWeight, kBlueWeight, lum);
  // The luminance weights, turned the same way, give the shear that makes z proportional to
  // luminance. The rotation about z that follows leaves z alone and therefore keeps the luminance.
  const double shearX = lum[0] / lum[2], shearY = lum[1] / lum[2];
  m = Multiply(m, ZShear(shearX, shearY));
  m = Multiply(m, ZRotation(std::sin(angle), std::cos(angle)));
  // The shear and both turns are undone in reverse order; any other order would not lead back to
  // the red, green and blue axes.
  m = Multiply(m, ZShear(-shearX, -shearY));
  m = Multiply(m, YRotation(1.0 / root3, root2 / root3));
  return Multiply(m, XRotation(-1.0 / root2, 1.0 / root2));
}

// Blends each colour with its luminance. At s = 0 all three outputs are the weighted sum of the
// inputs, at s = 1 the matrix is the identity, and above 1 colours move away from grey. Each
// column adds up to 1, so grey input stays grey.
Mat4 Saturation(double s) {
  Mat4 m = Identity();
  const double weights[3] = {kRedWeight, kGreenWeight, kBlueWeight};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) m[i][j] = (1.0 - s) * weights[i] + (i == j ? s : 0.0);
  return m;
}

Mat4 Scale(double c) {
  Mat4 m = Identity();
  for (size_t i = 0; i < 3; ++i) m[i][i] = c;
  return m;
}

// The one storage place behind the setter, the getter and FilterImage3x3.
int32_t& SharpenWeight() {
  static int32_t weight = 11;
  return weight;
}

// Decimal number at the start of `text` (digits only); 0 when none.
int32_t LeadingNumber(std::string_view text, size_t* used) {
  // A 64-bit value leaves room for the multiplication before the cap, so a long run of digits
  // stops at INT32_MAX instead of overflowing.
  int64_t value = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  *used = i;
  return static_cast<int32_t>(value);
}

}  // namespace

void AdjustImageColors(const uint8_t* source, uint8_t* dest, uint32_t width, uint32_t height,
                       uint32_t sourcePitch, uint32_t destPitch, int32_t brightness,
                       int32_t contrast, int32_t saturation, int32_t hue, uint32_t tint,
                       bool swapRedBlue) {
  // Saturation -100, 0 and 100 give factors 0, 1 and 5.
  const double s = saturation < 1 ? 1.0 - (-saturation) / 100.0 : saturation / 100.0 * 4.0 + 1.0;
  // Contrast -100, 0 and 100 give factors 0, 1 and 2, a gentler upward slope than saturation has.
  const double c = contrast < 1 ? 1.0 - (-contrast) / 100.0 : contrast / 100.0 + 1.0;
  // Without a hue turn the matrix stays exactly the identity, so that nothing changes when
  // nothing is asked for.
  Mat4 m = hue ? HueRotation(hue / 100.0 * kPi) : Identity();
  // The order is hue, then saturation, then contrast, as the left factor acts first.
  m = Multiply(Multiply(m, Saturation(s)), Scale(c));
  // The first term keeps mid grey in place when contrast changes: at c = 2 it is -127.5, so 127.5
  // doubles to 255 and returns to 127.5. Brightness 100 adds 0.35 * 255 = 89.25.
  const double offset = (1.0 - c) * 0.5 * 255.0 + brightness / 100.0 * 0.35 * 255.0;
  // No tint counts as white, which scales by 1. A tint of 0xFF996633 scales red by 0.2, green by
  // 0.4 and blue by 0.6.
  const uint32_t t = tint ? tint : 0xFFFFFFFFu;
  const double tintScale[3] = {(t & 0xFF) / 255.0, ((t >> 8) & 0xFF) / 255.0,
                               ((t >> 16) & 0xFF) / 255.0};
  // The 3x3 part is enough, because none of the factors has a translation; the shift is in
  // `offset`.
  float matrix[3][3];
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) matrix[i][j] = static_cast<float>(m[i][j]);
  const size_t red = swapRedBlue ? 2 : 0, blue = swapRedBlue ? 0 : 2;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* in = source + static_cast<size_t>(y) * sourcePitch * 4;
    uint8_t* out = dest + static_cast<size_t>(y) * destPitch * 4;
    for (uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
      // All three colours are read before one is written, which lets `source` and `dest` be the
      // same buffer.
      const double rgb[3] = {in[red] * tintScale[0], in[1] * tintScale[1], in[blue] * tintScale[2]};
      int result[3];
      for (size_t j = 0; j < 3; ++j) {
        const double value =
            rgb[0] * matrix[0][j] + rgb[1] * matrix[1][j] + rgb[2] * matrix[2][j] + offset;
        // The clamp comes before the narrowing to a byte; without it 260 would wrap round to 4.
        result[j] = std::clamp(static_cast<int>(value), 0, 255);
      }
      out[red] = static_cast<uint8_t>(result[0]);
      out[1] = static_cast<uint8_t>(result[1]);
      out[blue] = static_cast<uint8_t>(result[2]);
      out[3] = in[3];
    }
  }
}

void SetSharpenCentreWeight(int32_t weight) { SharpenWeight() = weight; }
int32_t SharpenCentreWeight() { return SharpenWeight(); }

namespace {

// The sharpening of one row from its own and its neighbours' original bytes.
void SharpenRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                uint32_t width, int centre, float scale) {
  for (uint32_t x = 1; x + 1 < width; ++x) {
    const size_t at = static_cast<size_t>(x) * 4;
    for (size_t c = 0; c < 3; ++c) {
      // In a flat area the sum is (centre - 8) times the value. With centre 11 and value 100 it is
      // 300, and a scale of 1/3 brings back 100.
      const int sum = centre * row[at + c] -
                      2 * (row[at + c - 4] + row[at + c + 4] + above[at + c] + below[at + c]);
      out[at + c] = static_cast<uint8_t>(std::clamp(static_cast<int>(sum * scale), 0, 255));
    }
  }
}

}  // namespace

void FilterImage3x3(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, float scale) {
  // Below three rows or columns there is no pixel with neighbours on all four sides.
  if (width < 3 || height < 3) return;
  const size_t rowBytes = static_cast<size_t>(pitch) * 4;
  const size_t used = static_cast<size_t>(width) * 4;
  // Read once before the workers start, so that all bands use the same weight.
  const int centre = SharpenWeight();
  // Bands of rows on the worker threads, each filtered from a copy of its own rows. A band's
  // first and last rows are copied for its neighbours before any band writes.
  constexpr uint32_t kBandRows = 32;
  // Rounded up so that a short last band counts: 70 rows make bands 0-31, 32-63 and 64-69.
  const uint32_t bands = (height + kBandRows - 1) / kBandRows;
  // Band b keeps its first row in slot 2b and its last row in slot 2b + 1. Padding beyond `width`
  // is left out.
  std::vector<uint8_t> edges(static_cast<size_t>(bands) * 2 * used);
  for (uint32_t b = 0; b < bands; ++b) {
    const uint32_t first = b * kBandRows;
    const uint32_t last = std::min(height, first + kBandRows) - 1;
    std::memcpy(&edges[(2 * b) * used], pixels + first * rowBytes, used);
    std::memcpy(&edges[(2 * b + 1) * used], pixels + last * rowBytes, used);
  }
  tbb::parallel_for(uint32_t{0}, bands, [&](uint32_t b) {
    const uint32_t first = b * kBandRows;
    const uint32_t end = std::min(height, first + kBandRows);
    // Rows first-1 .. end of the original picture, where they exist.
    std::vector<uint8_t> copy(static_cast<size_t>(end - first + 2) * used);
    // Row first - 1 lands at the start of the copy. For the top band that slot stays unfilled, as
    // does the final slot of the bottom band; the filter loop skips the picture's outermost rows
    // and so does not read them.
    auto original = [&](uint32_t y) {
      return copy.data() + static_cast<size_t>(y + 1 - first) * used;
    };
    // Slot 2b - 1 is the last row of the band above, and slot 2b + 2 further down is the first row
    // of the band below. Reading them from `pixels` would race with the bands that write there.
    if (b > 0) std::memcpy(original(first - 1), &edges[(2 * b - 1) * used], used);
    for (uint32_t y = first; y < end; ++y) std::memcpy(original(y), pixels + y * rowBytes, used);
    if (b + 1 < bands) std::memcpy(original(end), &edges[(2 * b + 2) * used], used);
    for (uint32_t y = std::max(first, 1u); y < end && y + 1 < height; ++y)
      SharpenRow(original(y - 1), original(y), original(y + 1), pixels + y * rowBytes, width,
                 centre, scale);
  });
}

void FillGradient(uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                  uint32_t colour1, uint32_t colour2, bool swapRedBlue) {
  // Dividing by width - 1 brings the last column to t = 1. A single column gets step 0 and thus
  // `colour1`.
  const float step = width > 1 ? 1.0f / static_cast<float>(width - 1) : 0.0f;
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * pitch * 4;
    for (uint32_t x = 0; x < width; ++x) {
      const float t = step * static_cast<float>(x);
      uint8_t rgb[3];
      for (int c = 0; c < 3; ++c) {
        const float a = static_cast<float>((colour1 >> (8 * c)) & 0xFF);
        const float b = static_cast<float>((colour2 >> (8 * c)) & 0xFF);
        // Rounding can push t slightly over 1; the cap keeps the result within a byte.
        rgb[c] = static_cast<uint8_t>(std::min(255.0f, a + (b - a) * t));
      }
      uint8_t* p = row + static_cast<size_t>(x) * 4;
      p[0] = swapRedBlue ? rgb[2] : rgb[0];
      p[1] = rgb[1];
      p[2] = swapRedBlue ? rgb[0] : rgb[2];
      p[3] = 255;
    }
  }
}

std::string FindDetailTexture(std::string_view textureName, std::string_view suffix) {
  if (textureName.empty() || suffix.empty()) return {};
  std::string file = SplitResourcePath(textureName);
  if (file.empty()) return {};
  std::string base;
  // The tint itself is ignored here; the call is made for the base name.
  ParseTintedTextureName(file, &base);
  const PathParts parts = SplitPath(base);
  std::string title = parts.name;
  // The title keeps its extension behind the suffix: "stone.jpg" with "~p" is looked for as
  // "detail\stone~p.jpg" under the picture's own folder.
  std::string path =
      parts.drive + parts.folder + "detail\\" + title + std::string(suffix) + parts.extension;
  if (path.size() > 260) return {};
  SuperFileMgr* files = GetSuperFileMgr();
  // Without a file manager the answer is the same as for a file that does not exist.
  return files && files->Exists(path) ? path : std::string();
}

FrameGrid ParseFrameGrid(std::string_view fileName) {
  // The lower-case copy serves to find the extension; the digits and the 'x' are read from the
  // name as given, so an 'X' is not accepted.
  const std::string lower = platform::ToLowerCase(fileName);
  const size_t dds = lower.find(".dds");
  if (dds == std::string::npos) return {};
  // The last underscore before the extension counts: "fire_big_8x4.dds" is read from "8x4".
  const size_t underscore = fileName.substr(0, dds).rfind('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view rest = fileName.substr(underscore + 1);
  size_t used = 0;
  const int32_t columns = LeadingNumber(rest, &used);
  // The length test must come before the index, since the digits may run to the end of the name.
  if (columns <= 0 || used >= rest.size() || rest[used] != 'x') return {};
  rest.remove_prefix(used + 1);
  const int32_t rows = LeadingNumber(rest, &used);
  if (rows <= 0) return {};
  return {columns, rows};
}

std::shared_ptr<const gpu::View> CreateTextureArray(std::span<const std::string> textureNames) {
  if (textureNames.empty()) return nullptr;
  // A slot stays empty until its picture is loaded, mip-chained and compressed, and the check
  // below takes an empty slot for a failure.
  std::vector<ScratchImage> pictures(textureNames.size());
  for (size_t i = 0; i < textureNames.size(); ++i) {
    Texture texture(textureNames[i], kTexCpuRgba);
    texture.Load();
    if (!(texture.loadFlags & kTexFromFile)) break;
    ScratchImage compressed;
    if (!GenerateMipChain(&texture.image) ||
        !CompressPicture(texture.image, pf::kBC3Unorm, &compressed))
      break;
    pictures[i] = std::move(compressed);
  }
  bool missing = false;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!pictures[i].IsEmpty()) continue;
    LogMessage("Texture %s not found", textureNames[i].c_str());
    missing = true;
  }
  if (missing) return nullptr;
  // One array holds pictures of one size; any other would be read past its end.
  const ScratchImage& first = pictures[0];
  for (size_t i = 1; i < pictures.size(); ++i) {
    if (pictures[i].width() != first.width() || pictures[i].height() != first.height()) {
      LogMessage("Texture %s does not match the size of %s", textureNames[i].c_str(),
                 textureNames[0].c_str());
      return nullptr;
    }
  }
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kBC3Unorm;
  desc.width = first.width();
  desc.height = first.height();
  // The sizes are equal by now, so the level count of the first picture is used for all layers.
  desc.mipLevels = first.mipLevels();
  desc.arraySize = static_cast<uint32_t>(pictures.size());
  desc.bindings = gpu::kBindShaderResource;
  gpu::Status status = gpu::Status::kOk;
  gpu::Texture array = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "texutils", __LINE__)) return nullptr;
  for (uint32_t layer = 0; layer < desc.arraySize; ++layer)
    for (uint32_t level = 0; level < desc.mipLevels; ++level)
      gpu::WriteLevel(array, level, layer, std::as_bytes(pictures[layer].Level(level)));
  gpu::View view = gpu::View::Create(array, gpu::ViewKind::kShaderResource, desc.format, &status);
  if (!CheckGpuResult(status, "texutils", __LINE__)) return nullptr;
  return std::make_shared<const gpu::View>(std::move(view));
}

ScratchImage ReadBackTexture(const gpu::View& source, bool forceOpaque, std::string_view what) {
  const uint32_t w = source.Width(), h = source.Height();
  const gpu::Format format = source.GetFormat();
  const bool half = format == gpu::Format::kR16G16B16A16Float;
  // Compressed pictures (most of the data library's) come back decompressed to bytes.
  const bool bytes = format == gpu::Format::kR8G8B8A8Unorm ||
                     format == gpu::Format::kR8G8B8A8UnormSrgb || gpu::IsBlockCompressed(format);
  ScratchImage picture;
  // The order matters: the format is checked first, then the picture is given its size, and then
  // its level 0 can receive the pixels.
  if (!(half || bytes) ||
      !picture.Initialize(half ? pf::kR16G16B16A16Float : pf::kR8G8B8A8Unorm, w, h) ||
      !gpu::ReadPixels(source, 0, 0, w, h, std::as_writable_bytes(picture.Level(0)))) {
    // The text has an explicit length because a string_view need not end in a zero byte.
    LogError("%.*s: the GPU picture cannot be read back", static_cast<int>(what.size()),
             what.data());
    return ScratchImage();
  }
  if (forceOpaque && bytes) {
    std::span<uint8_t> pixels = picture.Level(0);
    // Alpha is the fourth byte of each pixel, hence the start at 3.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  }
  return picture;
}

bool SaveTextureSpecImage(std::string_view target, std::string_view sourceName,
                          const TextureSpec* look) {
  TextureSpec used = look ? *look : TextureSpec();
  // `sourceName` replaces the name in the copied look, and FormatTextureSpec drops any fields it
  // carries. Without a look the defaults format to the bare file name.
  used.name = std::string(sourceName);
  Texture texture(FormatTextureSpec(used), kTexCpuRgba);
  texture.Load();
  if (!(texture.loadFlags & kTexFromFile)) return false;
  return SaveImageByExtension(target, texture.image);
}

}  // namespace caldrix
