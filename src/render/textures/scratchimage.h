#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace caldrix {

// Pixel formats of pictures, numbered as the texture code and its files number them (the
// Direct3D numbering that DDS files carry).
namespace pixelformat {
inline constexpr uint32_t kUnknown = 0;
inline constexpr uint32_t kR16G16B16A16Float = 10;
inline constexpr uint32_t kR11G11B10Float = 26;
inline constexpr uint32_t kR8G8B8A8Unorm = 28;
inline constexpr uint32_t kR8G8B8A8UnormSrgb = 29;
inline constexpr uint32_t kR8Unorm = 61;
inline constexpr uint32_t kBC1Unorm = 71;
inline constexpr uint32_t kBC1UnormSrgb = 72;
inline constexpr uint32_t kBC3Unorm = 77;
inline constexpr uint32_t kBC3UnormSrgb = 78;
inline constexpr uint32_t kBC5Unorm = 83;
inline constexpr uint32_t kB8G8R8A8Unorm = 87;
inline constexpr uint32_t kB8G8R8A8UnormSrgb = 91;
}  // namespace pixelformat

// True for the formats this code stores (the list above, kUnknown excluded).
bool IsKnownPixelFormat(uint32_t format);
// The block-compressed formats of the whole numbering (70 to 84 and 94 to 99), whether this
// code can decode them or not.
bool IsBlockCompressedFormat(uint32_t format);
// The floating-point formats of the whole numbering that pictures may come in.
bool IsFloatPixelFormat(uint32_t format);
// The same layout without the sRGB meaning (29 -> 28, 72 -> 71 ...); others unchanged.
uint32_t LinearPixelFormat(uint32_t format);
// Bytes of one level of a known format; 0 for unknown formats.
size_t PixelLevelSize(uint32_t format, uint32_t width, uint32_t height);
// Bytes from one row of pixels (of 4x4 blocks for compressed formats) to the next.
size_t PixelRowPitch(uint32_t format, uint32_t width);

// A picture on the CPU in one pixel format: one or more items (array slices, or the six
// faces of a cube: +X, -X, +Y, -Y, +Z, -Z), each with a chain of mip levels, each level half
// the size of the one before (at least 1). The bytes lie item by item, level by level, rows
// top first and tightly packed: the order of a DDS file. Plain value type.
class ScratchImage {
 public:
  ScratchImage() = default;

  // Replaces the contents by zeroed pixels. False (and an empty image) for an unknown format,
  // a zero size, a size beyond 16384, a mip count beyond the full chain, a cube that is not
  // square or whose item count is not a multiple of 6, or more bytes than can be allocated.
  bool Initialize(uint32_t format, uint32_t width, uint32_t height, uint32_t mipLevels = 1,
                  uint32_t itemCount = 1, bool cube = false);
  void Clear() { *this = ScratchImage(); }

  bool IsEmpty() const { return pixels_.empty(); }
  uint32_t format() const { return format_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t mipLevels() const { return mipLevels_; }
  uint32_t itemCount() const { return itemCount_; }
  bool isCube() const { return cube_; }

  uint32_t LevelWidth(uint32_t level) const;
  uint32_t LevelHeight(uint32_t level) const;
  size_t LevelSize(uint32_t level) const;
  size_t RowPitch(uint32_t level) const;
  std::span<uint8_t> Level(uint32_t level, uint32_t item = 0);
  std::span<const uint8_t> Level(uint32_t level, uint32_t item = 0) const;

  std::span<const uint8_t> pixels() const { return pixels_; }
  std::span<uint8_t> pixels() { return pixels_; }

  // Keeps only the first `count` levels of every item.
  void TruncateMips(uint32_t count);
  // Keeps only item `item`, as a plain 2D image.
  void KeepItem(uint32_t item);
  // Relabels the pixels with a format of the same layout (sRGB and linear twins).
  void SetFormat(uint32_t format) { format_ = format; }

  // The largest side a picture may have.
  static constexpr uint32_t kMaxSize = 16384;
  // Levels of a full chain for this size.
  static uint32_t FullMipCount(uint32_t width, uint32_t height);

 private:
  size_t Offset(uint32_t level, uint32_t item) const;

  uint32_t format_ = pixelformat::kUnknown;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t mipLevels_ = 0;
  uint32_t itemCount_ = 0;
  bool cube_ = false;
  std::vector<uint8_t> pixels_;
};

}  // namespace caldrix
