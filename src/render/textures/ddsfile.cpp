/*
 * Converts between DDS files held in memory and ScratchImage. ReadDdsInfo checks the header
 * against itself and against the byte count, and ReadDds relies on those checks when it allocates
 * the image and copies the pixels as one block. That copy, and the one in WriteDds, need the image
 * to store its pixels in file order: item after item, each with its mip levels from largest to
 * smallest. Header offsets in the code count from the byte after the 4-byte magic.
 */
#include "render/textures/ddsfile.h"

#include <algorithm>

#include "foundation/littleendian.h"

namespace caldrix {

namespace pf = pixelformat;

namespace {

// The first character lands in the lowest byte, so a little-endian write puts the four in reading
// order: 'D','X','T','1' gives 0x31545844. The casts through uint8_t keep a negative char from
// spreading its sign over the higher bytes.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kMagic = FourCc('D', 'D', 'S', ' ');
// The size leaves out the magic, so pixels start at byte 128, or at 148 when the extended header
// follows.
constexpr size_t kHeaderSize = 124;
constexpr size_t kExtendedHeaderSize = 20;

// Header flags.
constexpr uint32_t kFlagCaps = 0x1;
constexpr uint32_t kFlagHeight = 0x2;
constexpr uint32_t kFlagWidth = 0x4;
constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagPixelFormat = 0x1000;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kFlagLinearSize = 0x80000;
// Pixel-format flags.
constexpr uint32_t kPfAlpha = 0x1;
constexpr uint32_t kPfFourCc = 0x4;
constexpr uint32_t kPfRgb = 0x40;
// Caps.
constexpr uint32_t kCapsComplex = 0x8;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsMipmap = 0x400000;
constexpr uint32_t kCaps2Cube = 0x200;
// Six bits, one for each face.
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;
// Extended header.
constexpr uint32_t kDimensionTexture2D = 3;
constexpr uint32_t kMiscTextureCube = 0x4;
// The format code of 16-bit float RGBA in the classic header.
constexpr uint32_t kFourCcHalfRgba = 113;

// The format a classic header names, or kUnknown.
uint32_t ClassicFormat(std::span<const uint8_t> header) {
  // The pixel-format block starts at 72: its flags are at 76, the code at 80, the bit count at 84
  // and the four channel masks from 88 to 100.
  const uint32_t flags = ReadLe32(header.data() + 76);
  const uint32_t fourCc = ReadLe32(header.data() + 80);
  if (flags & kPfFourCc) {
    if (fourCc == FourCc('D', 'X', 'T', '1')) return pf::kBC1Unorm;
    if (fourCc == FourCc('D', 'X', 'T', '5')) return pf::kBC3Unorm;
    if (fourCc == FourCc('A', 'T', 'I', '2') || fourCc == FourCc('B', 'C', '5', 'U'))
      return pf::kBC5Unorm;
    if (fourCc == kFourCcHalfRgba) return pf::kR16G16B16A16Float;
    // The "DX10" code would end here too, so ReadDdsInfo tests for it before asking for a classic
    // format.
    return pf::kUnknown;
  }
  // The alpha flag is required as well as the masks, so 32-bit pictures with an unused fourth byte
  // are refused.
  if ((flags & kPfRgb) && (flags & kPfAlpha) && ReadLe32(header.data() + 84) == 32) {
    const uint32_t r = ReadLe32(header.data() + 88), g = ReadLe32(header.data() + 92),
                   b = ReadLe32(header.data() + 96), a = ReadLe32(header.data() + 100);
    if (r == 0xFF && g == 0xFF00 && b == 0xFF0000 && a == 0xFF000000) return pf::kR8G8B8A8Unorm;
    if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF && a == 0xFF000000) return pf::kB8G8R8A8Unorm;
  }
  return pf::kUnknown;
}

// A pitch or linear size that says nothing (0) or agrees with the top level.
bool PitchAgrees(uint32_t value, uint32_t format, uint32_t width, uint32_t height) {
  // Either measure is accepted whichever of the two flags the header sets. For a 256x256 RGBA
  // picture that means 1024 or 262144.
  return value == 0 || value == PixelRowPitch(format, width) ||
         value == PixelLevelSize(format, width, height);
}

}  // namespace

bool ReadDdsInfo(std::span<const uint8_t> bytes, DdsInfo* info) {
  *info = DdsInfo();
  // At least 128 bytes are needed, which keeps the fixed-offset header reads below inside the
  // buffer.
  if (bytes.size() < 4 + kHeaderSize || ReadLe32(bytes.data() + 0) != kMagic) return false;
  const std::span<const uint8_t> header = bytes.subspan(4, kHeaderSize);
  // The header states its own size, and at 72 that of the pixel-format block inside it, which is
  // 32.
  if (ReadLe32(header.data() + 0) != kHeaderSize || ReadLe32(header.data() + 72) != 32)
    return false;
  const uint32_t flags = ReadLe32(header.data() + 4);
  const uint32_t height = ReadLe32(header.data() + 8);
  const uint32_t width = ReadLe32(header.data() + 12);
  const uint32_t pitch = ReadLe32(header.data() + 16);
  const uint32_t mipCount = ReadLe32(header.data() + 24);
  const uint32_t caps2 = ReadLe32(header.data() + 108);
  if (caps2 & kCaps2Volume) return false;

  // Filled in locally and copied out at the very end, so a refused file leaves the caller with a
  // default DdsInfo and not a half-read one.
  DdsInfo result;
  result.width = width;
  result.height = height;
  result.dataOffset = 4 + kHeaderSize;
  uint32_t arraySize = 1;
  const bool extended = (ReadLe32(header.data() + 76) & kPfFourCc) &&
                        ReadLe32(header.data() + 80) == FourCc('D', 'X', '1', '0');
  if (extended) {
    if (bytes.size() < result.dataOffset + kExtendedHeaderSize) return false;
    const std::span<const uint8_t> ext = bytes.subspan(result.dataOffset, kExtendedHeaderSize);
    result.format = ReadLe32(ext.data() + 0);
    if (ReadLe32(ext.data() + 4) != kDimensionTexture2D) return false;
    result.cube = (ReadLe32(ext.data() + 8) & kMiscTextureCube) != 0;
    // For cubes this counts whole cubes, not faces; the factor of 6 comes in further down.
    arraySize = ReadLe32(ext.data() + 12);
    result.dataOffset += kExtendedHeaderSize;
  } else {
    result.format = ClassicFormat(header);
    if (caps2 & kCaps2Cube) {
      // Cube maps with missing faces have no place here.
      if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return false;
      result.cube = true;
    }
  }
  // Sizes of zero must be gone before the mip and byte counts are worked out: they would make the
  // size of an item meaningless as a divisor.
  if (!IsKnownPixelFormat(result.format) || width == 0 || height == 0 ||
      width > ScratchImage::kMaxSize || height > ScratchImage::kMaxSize || arraySize == 0 ||
      (result.cube && width != height))
    return false;
  // Writers may leave the count at 0 for a picture without a mip chain, which still has its top
  // level.
  result.mipLevels = mipCount == 0 ? 1 : mipCount;
  if (result.mipLevels > ScratchImage::FullMipCount(width, height)) return false;
  // The field is checked when one of the two flags declares it, and ignored otherwise.
  if ((flags & (kFlagPitch | kFlagLinearSize)) && !PitchAgrees(pitch, result.format, width, height))
    return false;

  // Every byte the header promises must be in the file; counted so that no header can
  // overflow the sum.
  size_t perItem = 0;
  // Each side halves on its own and stops at 1: an 8x2 picture goes 8x2, 4x1, 2x1, 1x1.
  for (uint32_t level = 0; level < result.mipLevels; ++level)
    perItem +=
        PixelLevelSize(result.format, std::max(1u, width >> level), std::max(1u, height >> level));
  const size_t available = bytes.size() - result.dataOffset;
  const uint64_t items = static_cast<uint64_t>(arraySize) * (result.cube ? 6 : 1);
  // Dividing the bytes at hand avoids a product that a huge array size could overflow. With 262144
  // bytes per item, 1572864 bytes after the header allow 6 items, so one cube passes and two do
  // not. Spare bytes vanish in the division.
  if (items > available / perItem) return false;
  result.itemCount = static_cast<uint32_t>(items);
  *info = result;
  return true;
}

bool ReadDds(std::span<const uint8_t> bytes, ScratchImage* image, bool forceRgb) {
  // Emptied before anything can fail, so no earlier picture survives a refused file.
  image->Clear();
  DdsInfo info;
  if (!ReadDdsInfo(bytes, &info)) return false;
  if (!image->Initialize(info.format, info.width, info.height, info.mipLevels, info.itemCount,
                         info.cube))
    return false;
  std::span<uint8_t> pixels = image->pixels();
  // The length is the image's own size, not the file's. It stays inside `bytes` as long as
  // Initialize allocates exactly the levels and items that ReadDdsInfo counted.
  std::copy_n(bytes.data() + info.dataOffset, pixels.size(), pixels.data());
  const bool bgra = info.format == pf::kB8G8R8A8Unorm || info.format == pf::kB8G8R8A8UnormSrgb;
  if (forceRgb && bgra) {
    // Swaps the first and third byte of each texel over all items and levels at once; green and
    // alpha keep their places.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    // The label follows the bytes just swapped, and an sRGB format stays sRGB.
    image->SetFormat(info.format == pf::kB8G8R8A8Unorm ? pf::kR8G8B8A8Unorm
                                                       : pf::kR8G8B8A8UnormSrgb);
  }
  return true;
}

std::vector<uint8_t> WriteDds(const ScratchImage& image) {
  if (image.IsEmpty()) return {};
  const uint32_t format = image.format();
  const bool compressed = IsBlockCompressedFormat(format);
  const uint32_t faces = image.isCube() ? 6 : 1;
  // A single cube has 6 items and gives 1, which lets it use the classic header; two cubes give 2
  // and need the extended one.
  const uint32_t arraySize = image.itemCount() / faces;
  uint32_t fourCc = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  switch (format) {
    case pf::kBC1Unorm:
      fourCc = FourCc('D', 'X', 'T', '1');
      break;
    case pf::kBC3Unorm:
      fourCc = FourCc('D', 'X', 'T', '5');
      break;
    case pf::kBC5Unorm:
      fourCc = FourCc('A', 'T', 'I', '2');
      break;
    case pf::kR16G16B16A16Float:
      fourCc = kFourCcHalfRgba;
      break;
    case pf::kR8G8B8A8Unorm:
      masks[0] = 0xFF, masks[1] = 0xFF00, masks[2] = 0xFF0000, masks[3] = 0xFF000000;
      break;
    case pf::kB8G8R8A8Unorm:
      masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000;
      break;
    // Formats that reach this point, such as the sRGB ones, have neither a code nor masks, and
    // that is what selects the extended header below.
    default:
      break;
  }
  // The alpha mask stands for all four, as both mask formats set it.
  const bool classic = arraySize == 1 && (fourCc != 0 || masks[3] != 0);
  const size_t dataOffset = 4 + kHeaderSize + (classic ? 0 : kExtendedHeaderSize);
  // Zero-filled, so the fields that are not written below, such as the reserved ones, are 0 and
  // equal images give equal bytes.
  std::vector<uint8_t> out(dataOffset + image.pixels().size(), 0);
  WriteLe32(out.data() + 0, kMagic);
  const size_t h = 4;
  WriteLe32(out.data() + h + 0, kHeaderSize);
  WriteLe32(out.data() + h + 4, kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat |
                                    (compressed ? kFlagLinearSize : kFlagPitch) |
                                    (image.mipLevels() > 1 ? kFlagMipCount : 0));
  WriteLe32(out.data() + h + 8, image.height());
  WriteLe32(out.data() + h + 12, image.width());
  // The value must match the flag chosen above: the byte size of the whole top level for
  // compressed formats, the length of one row for the others. Both pass PitchAgrees on the way
  // back in.
  WriteLe32(out.data() + h + 16,
            static_cast<uint32_t>(compressed ? image.LevelSize(0) : image.RowPitch(0)));
  WriteLe32(out.data() + h + 24, image.mipLevels());
  WriteLe32(out.data() + h + 72, 32);
  if (classic && fourCc) {
    WriteLe32(out.data() + h + 76, kPfFourCc);
    WriteLe32(out.data() + h + 80, fourCc);
  } else if (classic) {
    WriteLe32(out.data() + h + 76, kPfRgb | kPfAlpha);
    WriteLe32(out.data() + h + 84, 32);
    for (int i = 0; i < 4; ++i)
      WriteLe32(out.data() + h + 88 + 4 * static_cast<size_t>(i), masks[i]);
  } else {
    // The code "DX10" announces the extended header; ReadDdsInfo looks for this flag and code
    // together.
    WriteLe32(out.data() + h + 76, kPfFourCc);
    WriteLe32(out.data() + h + 80, FourCc('D', 'X', '1', '0'));
  }
  const bool complex = image.mipLevels() > 1 || image.isCube() || image.itemCount() > 1;
  WriteLe32(out.data() + h + 104, kCapsTexture | (complex ? kCapsComplex : 0) |
                                      (image.mipLevels() > 1 ? kCapsMipmap : 0));
  // Set for extended files too, although ReadDdsInfo takes the cube mark of those from the
  // extended header.
  WriteLe32(out.data() + h + 108, image.isCube() ? kCaps2Cube | kCaps2AllFaces : 0);
  if (!classic) {
    const size_t e = 4 + kHeaderSize;
    // Four of the five extended fields are written; the last one stays 0 from the fill.
    WriteLe32(out.data() + e + 0, format);
    WriteLe32(out.data() + e + 4, kDimensionTexture2D);
    WriteLe32(out.data() + e + 8, image.isCube() ? kMiscTextureCube : 0);
    WriteLe32(out.data() + e + 12, arraySize);
  }
  std::copy(image.pixels().begin(), image.pixels().end(), out.begin() + dataOffset);
  return out;
}

}  // namespace caldrix
