/*
 * Writes pictures to disk in the format their file name asks for, and prepares pictures for other
 * uses: fitting into a box, finding the non-transparent area, flattening transparency, handing
 * over to the toolkit. The extension picks a writer; the PNG, JPEG, BMP, TIFF, TGA and DDS routes
 * end in one shared helper that creates the folders and replaces the file whole, while PDF goes
 * through a temporary BMP. Much of the code works on level 0 of four-byte RGBA or BGRA pictures,
 * so a format check stands before the byte loops. No state is kept between calls; failure comes
 * back as false or an empty result.
 */
#include "render/textures/imagefiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persist/datapaths.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/text.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pdfcreator.h"
#include "render/textures/pictureops.h"
#include "render/textures/pngwrite.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

namespace pf = pixelformat;

namespace {

// The gate for the loops below that step four bytes per pixel. The comparison is made after
// LinearPixelFormat, so a format that it maps to one of the two passes as well.
bool IsEightBit(const ScratchImage& image) {
  const uint32_t f = LinearPixelFormat(image.format());
  return !image.IsEmpty() && (f == pf::kR8G8B8A8Unorm || f == pf::kB8G8R8A8Unorm);
}

// False means RGBA order only for a picture that has already passed IsEightBit; by itself it says
// nothing about other formats.
bool IsBgra(const ScratchImage& image) {
  return LinearPixelFormat(image.format()) == pf::kB8G8R8A8Unorm;
}

// The dot stays part of the result, as the comparisons with ".png" and the like expect.
std::string LowerExtension(std::string_view path) {
  return platform::ToLowerCase(SplitPath(path).extension);
}

// The bytes as the file `path`, its folders made first, replacing it whole.
bool WriteImageFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  // Refused before anything touches the disk, so an encoder that returned no bytes leaves an
  // existing file as it was.
  if (bytes.empty()) return false;
  const std::string full = GetFullDataPath(path);
  if (!CreateFolderPath(full)) return false;
  const std::optional<std::filesystem::path> native = NativeFromPortable(full);
  if (!native) return false;
  return platform::WriteFileAtomic(
             *native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
      .ok();
}

// Level 0 of an 8-bit picture as a toolkit image (B, G, R, A), alpha kept or made opaque.
platform::Image ToToolkitImage(const ScratchImage& image, bool opaque) {
  platform::Image picture(static_cast<int>(image.width()), static_cast<int>(image.height()));
  if (picture.IsEmpty()) return picture;
  const bool bgra = IsBgra(image);
  const uint8_t* in = image.Level(0).data();
  const size_t pitch = image.RowPitch(0);
  for (uint32_t y = 0; y < image.height(); ++y) {
    // Both rows are found from their own pitch, since source and toolkit image may pad rows
    // differently.
    const uint8_t* src = in + static_cast<size_t>(y) * pitch;
    uint8_t* row = picture.bits() + static_cast<size_t>(y) * static_cast<size_t>(picture.stride());
    for (uint32_t x = 0; x < image.width(); ++x, src += 4) {
      // RGBA input swaps its first and third byte: 10, 20, 30 is stored as 30, 20, 10. BGRA input
      // is copied in place order.
      row[4 * x + 0] = bgra ? src[0] : src[2];
      row[4 * x + 1] = src[1];
      row[4 * x + 2] = bgra ? src[2] : src[0];
      row[4 * x + 3] = opaque ? 255 : src[3];
    }
  }
  return picture;
}

}  // namespace

ImageContainer GetWicContainerForExtension(std::string_view path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".bmp" || extension == ".dib") return ImageContainer::kBmp;
  if (extension == ".png") return ImageContainer::kPng;
  if (extension == ".jpg" || extension == ".jpeg") return ImageContainer::kJpeg;
  if (extension == ".tif" || extension == ".tiff") return ImageContainer::kTiff;
  return ImageContainer::kNone;
}

bool SaveImageByExtension(std::string_view path, const ScratchImage& image) {
  const std::string extension = LowerExtension(path);
  if (extension == ".cxt") return false;
  // Size 0 x 0 keeps the picture's own size. The final true matters just for half-float pictures,
  // which are then gamma-encoded.
  if (extension == ".dds") return SaveImageDds(path, image, 0, 0, true);
  if (extension == ".pdf") return SaveImagePdf(path, image);
  if (extension == ".tga") {
    // This branch bypasses SaveImageWic and its format check, so it needs its own before
    // ToToolkitImage reads the pixels.
    if (!IsEightBit(image)) return false;
    return WriteImageFile(path, ToToolkitImage(image, false).Encode("tga"));
  }
  // A name that promises another format (or none) gets no file rather than a BMP under it.
  return SaveImageWic(path, image, GetWicContainerForExtension(path));
}

bool SaveImageWic(std::string_view path, const ScratchImage& image, ImageContainer container) {
  if (!IsEightBit(image)) return false;
  std::vector<uint8_t> bytes;
  switch (container) {
    case ImageContainer::kPng:
      // Our own writer: it compresses bands of rows on the worker threads.
      bytes = EncodePng(image.Level(0).data(), image.width(), image.height(), image.RowPitch(0),
                        IsBgra(image));
      break;
    case ImageContainer::kJpeg:
      bytes = ToToolkitImage(image, false).Encode("jpg", 100);
      break;
    case ImageContainer::kBmp:
      bytes = ToToolkitImage(image, false).Encode("bmp");
      break;
    case ImageContainer::kTiff:
      bytes = ToToolkitImage(image, false).Encode("tiff");
      break;
    case ImageContainer::kNone:
      return false;
  }
  return WriteImageFile(path, bytes);
}

namespace {

// Half-float RGBA as 8-bit BGRA, gamma-encoded for display or clamped as it stands.
bool FloatToBgra(const ScratchImage& image, bool encode, ScratchImage* out) {
  // The caller must have checked that the input is half-float RGBA. Both levels are walked as one
  // run of pixels, 8 bytes in and 4 out, which relies on rows without padding.
  if (!out->Initialize(pf::kB8G8R8A8Unorm, image.width(), image.height())) return false;
  const uint8_t* in = image.Level(0).data();
  uint8_t* px = out->Level(0).data();
  const size_t count = static_cast<size_t>(image.width()) * image.height();
  auto byte = [](float v) {
    // Clamping comes before the cast, so values beyond 0..1 saturate instead of wrapping; 0.5
    // gives 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t i = 0; i < count; ++i, in += 8, px += 4) {
    float c[4];
    for (size_t k = 0; k < 4; ++k) {
      uint16_t half = 0;
      std::memcpy(&half, in + 2 * k, 2);
      c[k] = HalfToFloat(half);
      // Alpha (k = 3) is coverage, not colour, so it stays linear.
      if (k < 3 && encode) c[k] = LinearToSrgb(std::clamp(c[k], 0.0f, 1.0f));
    }
    px[0] = byte(c[2]), px[1] = byte(c[1]), px[2] = byte(c[0]), px[3] = byte(c[3]);
  }
  return true;
}

}  // namespace

bool SaveImageDds(std::string_view path, const ScratchImage& image, uint32_t width, uint32_t height,
                  bool srgbOutput) {
  // Declared at function level because `source` may point at it until the final write; `resized`
  // and `converted` below have the same duty.
  ScratchImage bgra;
  const ScratchImage* source = &image;
  if (!image.IsEmpty() && image.format() == pf::kR16G16B16A16Float) {
    // Linear colour: the one kind of picture whose bytes the sRGB output changes.
    if (!FloatToBgra(image, srgbOutput, &bgra)) return false;
    source = &bgra;
  } else if (!IsEightBit(image)) {
    // Pictures in other formats (block-compressed ones) are written as they stand.
    const bool ownSize =
        (width == 0 && height == 0) || (width == image.width() && height == image.height());
    // These formats keep all that WriteDds takes from the picture, but cannot be resized here:
    // asking for a different size, or for just one side as 0, fails.
    return !image.IsEmpty() && ownSize && WriteImageFile(path, WriteDds(image));
  }
  // 8-bit pictures hold display-encoded bytes already (the loader's, the read-back's), so
  // they are only put in B8G8R8A8 order: encoding them again would brighten every picture.
  if (width == 0 || height == 0) width = image.width(), height = image.height();
  ScratchImage resized, converted;
  if (width != source->width() || height != source->height()) {
    if (!ResizePicture(*source, width, height, &resized)) return false;
    source = &resized;
  }
  // The 8-bit route writes a single level in exactly this format, so a BGRA picture with mip
  // levels is reduced to level 0 too.
  if (source->format() != pf::kB8G8R8A8Unorm || source->mipLevels() != 1) {
    ScratchImage level;
    if (!level.Initialize(source->format(), width, height)) return false;
    // `level` has the format and size of the source's level 0, which is why its LevelSize fits
    // both sides of the copy.
    std::memcpy(level.Level(0).data(), source->Level(0).data(), level.LevelSize(0));
    if (!ConvertPicture(level, pf::kB8G8R8A8Unorm, &converted)) return false;
    source = &converted;
  }
  return WriteImageFile(path, WriteDds(*source));
}

bool SaveImagePdf(std::string_view path, const ScratchImage& image) {
  if (!IsEightBit(image)) return false;
  const std::string temporary = MakeUniqueTempFileName(".bmp");
  if (temporary.empty()) return false;
  bool written = false;
  if (SaveImageWic(temporary, image, ImageContainer::kBmp))
    written = CreatePdfFromImage(temporary, path, static_cast<int>(image.width()),
                                 static_cast<int>(image.height()));
  // Runs whether or not the PDF was written, so a failed save cleans up its temporary file too.
  // The error code overload keeps a failed removal from throwing or changing the result.
  if (const auto native = NativeFromPortable(GetFullDataPath(temporary))) {
    std::error_code ignored;
    std::filesystem::remove(*native, ignored);
  }
  return written;
}

// The largest size of the given aspect (width over height) inside the box. A shape m high and m *
// aspect wide is divided by whichever scale is stricter. For a 200 x 100 box and aspect 4, m is
// 200, the virtual width 800, the scales 2 and 4, so the result is 200 x 50. An extreme aspect can
// leave one side 0.
platform::Size FitSizeIntoBox(uint32_t width, uint32_t height, float aspect) {
  if (width == 0 || height == 0 || !std::isfinite(aspect) || aspect <= 0.0f) return {0, 0};
  const float m = static_cast<float>(std::max(width, height));
  const float virtualWidth = std::floor(m * aspect);
  // Beyond this the fitted height is below one pixel for any box an int can hold.
  if (!(virtualWidth < 2.0e9f)) return {0, 0};
  const float s =
      std::max(m / static_cast<float>(height), virtualWidth / static_cast<float>(width));
  return {static_cast<int>(virtualWidth / s), static_cast<int>(m / s)};
}

ScratchImage ResizeImageToFit(const ScratchImage& image, uint32_t width, uint32_t height,
                              float aspect) {
  const platform::Size fitted = FitSizeIntoBox(width, height, aspect);
  // Also catches a fit that shrank to nothing on one side.
  if (!IsEightBit(image) || fitted.width <= 0 || fitted.height <= 0) return {};
  const uint32_t fw = static_cast<uint32_t>(fitted.width);
  const uint32_t fh = static_cast<uint32_t>(fitted.height);
  ScratchImage resized;
  if (!ResizePicture(image, fw, fh, &resized)) return {};
  // A fit that fills the box is returned as ResizePicture made it, whereas the padded result below
  // is RGBA, so callers must look at the format.
  if (fw == width && fh == height) return resized;
  ScratchImage box;
  if (!box.Initialize(pf::kR8G8B8A8Unorm, width, height)) return {};
  // The borders keep these zeros and so stay fully transparent.
  std::fill(box.Level(0).begin(), box.Level(0).end(), uint8_t{0});
  // Centres the picture: 200 x 50 in a 200 x 100 box starts at row 25. Halving each side
  // separately still keeps it inside the box when one is odd.
  const uint32_t left = width / 2 - fw / 2, top = height / 2 - fh / 2;
  const bool bgra = IsBgra(resized);
  for (uint32_t y = 0; y < fh; ++y) {
    const uint8_t* in = resized.Level(0).data() + y * resized.RowPitch(0);
    uint8_t* out = box.Level(0).data() + (top + y) * box.RowPitch(0) + left * 4;
    for (uint32_t x = 0; x < fw; ++x, in += 4, out += 4) {
      out[0] = bgra ? in[2] : in[0];
      out[1] = in[1];
      out[2] = bgra ? in[0] : in[2];
      out[3] = in[3];
    }
  }
  return box;
}

namespace {

// True for any non-zero alpha in the top byte, so faintly visible pixels count.
bool IsOpaque(uint32_t pixel) { return pixel > 0xFFFFFFu; }

// `to` is exclusive here, whereas `bottom` in ColumnHasOpaque is inclusive.
bool RowHasOpaque(const uint32_t* row, int from, int to) {
  for (int x = from; x < to; ++x)
    if (IsOpaque(row[x])) return true;
  return false;
}

bool ColumnHasOpaque(const uint32_t* pixels, int stride, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y)
    if (IsOpaque(pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + x])) return true;
  return false;
}

}  // namespace

// `stride` counts pixels, not bytes. Rows are trimmed first so that the column scans can stay
// between `top` and `bottom`, both inclusive.
platform::Rect GetOpaqueBounds(const uint32_t* pixels, int width, int height, int stride) {
  if (!pixels || width <= 2 || height <= 2) return {0, 0, 0, 0};
  auto row = [&](int y) { return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride); };
  int top = 0;
  while (top < height && !RowHasOpaque(row(top), 0, width)) ++top;
  int bottom = height - 1;
  if (top < height) {
    while (bottom > top && !RowHasOpaque(row(bottom), 0, width)) --bottom;
  }
  int left = 0, right = width - 1;
  if (top < height) {
    while (left < width && !ColumnHasOpaque(pixels, stride, left, top, bottom)) ++left;
    while (right > left && !ColumnHasOpaque(pixels, stride, right, top, bottom)) --right;
  } else {
    // With no visible pixel, `left` and `top` lie one past `right` and `bottom`; the widening and
    // clamping below turn that into the bottom right corner, up to 16 pixels a side.
    left = width;
  }
  // Small content gets 8 extra pixels a side on top of the usual 8: columns 100 to 105 become 92
  // to 113, then 84 to 121, cut to the picture's edges.
  if (right - left < 16) left -= 8, right += 8;
  if (bottom - top < 16) top -= 8, bottom += 8;
  return {std::max(left - 8, 0), std::max(top - 8, 0), std::min(right + 8, width),
          std::min(bottom + 8, height)};
}

// Works in place on level 0; further levels are left alone. Byte k of `colour` meets byte k of the
// pixel, so the colour must be in the picture's own channel order.
void FlattenAlphaOntoColor(ScratchImage* image, uint32_t colour) {
  if (!image || !IsEightBit(*image)) return;
  std::span<uint8_t> pixels = image->Level(0);
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const int alpha = pixels[i + 3];
    for (size_t k = 0; k < 3; ++k) {
      // For p = 200, c = 100 and alpha 128 this gives (12800 + 25500) / 255 = 150.
      const int c = static_cast<int>((colour >> (8 * k)) & 0xFF), p = pixels[i + k];
      // c + (p - c) * alpha / 255 exactly, truncated; never below 0 nor above 255.
      pixels[i + k] = static_cast<uint8_t>(std::min(255, ((p - c) * alpha + c * 255) / 255));
    }
    pixels[i + 3] = 255;
  }
}

// Alpha is overwritten with 255, not blended, so transparent pixels show their stored colour
// unless FlattenAlphaOntoColor ran first.
platform::Image ImageToBitmapSource(const ScratchImage& image) {
  if (!IsEightBit(image)) return {};
  return ToToolkitImage(image, true);
}

}  // namespace caldrix
