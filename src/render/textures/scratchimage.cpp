/*
 * Computes byte sizes of pixel formats and keeps a picture with its items and mip levels in one
 * byte vector. Sizes start from the bytes of one pixel or 4x4 block, grow to rows and levels, and
 * are added up again on request to find where a level lies, so no offset table is stored.
 * Initialize sets format, size and buffer together, and the other methods derive their numbers
 * from those fields. Cutting levels or items builds a second picture and moves it over the old
 * one.
 */
#include "render/textures/scratchimage.h"

#include <algorithm>
#include <new>

namespace caldrix {

namespace pf = pixelformat;

bool IsKnownPixelFormat(uint32_t format) {
  switch (format) {
    case pf::kR16G16B16A16Float:
    case pf::kR11G11B10Float:
    case pf::kR8G8B8A8Unorm:
    case pf::kR8G8B8A8UnormSrgb:
    case pf::kR8Unorm:
    case pf::kBC1Unorm:
    case pf::kBC1UnormSrgb:
    case pf::kBC3Unorm:
    case pf::kBC3UnormSrgb:
    case pf::kBC5Unorm:
    case pf::kB8G8R8A8Unorm:
    case pf::kB8G8R8A8UnormSrgb:
      return true;
    default:
      return false;
  }
}

bool IsBlockCompressedFormat(uint32_t format) {
  return (format >= 70 && format <= 84) || (format >= 94 && format <= 99);
}

// Of these numbers only 10 and 26 are also known formats, so true here does not mean that
// PixelLevelSize can size the picture.
bool IsFloatPixelFormat(uint32_t format) {
  switch (format) {
    case 2:
    case 6:
    case 10:
    case 16:
    case 26:
    case 34:
    case 41:
    case 54:
      return true;
    default:
      return false;
  }
}

uint32_t LinearPixelFormat(uint32_t format) {
  switch (format) {
    case pf::kR8G8B8A8UnormSrgb:
      return pf::kR8G8B8A8Unorm;
    case pf::kBC1UnormSrgb:
      return pf::kBC1Unorm;
    case pf::kBC3UnormSrgb:
      return pf::kBC3Unorm;
    case pf::kB8G8R8A8UnormSrgb:
      return pf::kB8G8R8A8Unorm;
    default:
      return format;
  }
}

namespace {

// Bytes of a 4x4 block (compressed) or of a pixel (others); 0 for unknown formats.
uint32_t UnitBytes(uint32_t format, bool* blocks) {
  *blocks = false;
  switch (format) {
    case pf::kR16G16B16A16Float:
      return 8;
    case pf::kR11G11B10Float:
    case pf::kR8G8B8A8Unorm:
    case pf::kR8G8B8A8UnormSrgb:
    case pf::kB8G8R8A8Unorm:
    case pf::kB8G8R8A8UnormSrgb:
      return 4;
    case pf::kR8Unorm:
      return 1;
    case pf::kBC1Unorm:
    case pf::kBC1UnormSrgb:
      *blocks = true;
      return 8;
    case pf::kBC3Unorm:
    case pf::kBC3UnormSrgb:
    case pf::kBC5Unorm:
      *blocks = true;
      return 16;
    default:
      return 0;
  }
}

}  // namespace

// Compressed widths round up to whole blocks: BC1 at width 10 gives (10 + 3) / 4 = 3 blocks, 24
// bytes. An unknown format has unit 0 and so pitch 0.
size_t PixelRowPitch(uint32_t format, uint32_t width) {
  bool blocks = false;
  const size_t unit = UnitBytes(format, &blocks);
  return blocks ? unit * ((static_cast<size_t>(width) + 3) / 4) : unit * width;
}

// A 10x6 BC3 level has 2 block rows of 48 bytes, 96 in all.
size_t PixelLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  bool blocks = false;
  UnitBytes(format, &blocks);
  const size_t rows = blocks ? (static_cast<size_t>(height) + 3) / 4 : height;
  return PixelRowPitch(format, width) * rows;
}

// Halves the larger side, rounding down, until it is 1: 300x20 passes through 150, 75, 37, 18, 9,
// 4, 2 and 1, which makes 9 levels.
uint32_t ScratchImage::FullMipCount(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

bool ScratchImage::Initialize(uint32_t format, uint32_t width, uint32_t height, uint32_t mipLevels,
                              uint32_t itemCount, bool cube) {
  // Clearing first means that each failing return below leaves an empty image.
  Clear();
  // The limit on mip levels also bounds the shifts below: a side of at most 16384 allows 15
  // levels.
  if (!IsKnownPixelFormat(format) || width == 0 || height == 0 || width > kMaxSize ||
      height > kMaxSize || mipLevels == 0 || mipLevels > FullMipCount(width, height) ||
      itemCount == 0 || (cube && (width != height || itemCount % 6 != 0)))
    return false;
  size_t perItem = 0;
  for (uint32_t level = 0; level < mipLevels; ++level)
    perItem += PixelLevelSize(format, std::max(1u, width >> level), std::max(1u, height >> level));
  // Guards the multiplication; no real picture comes near it.
  if (perItem == 0 || itemCount > (size_t{1} << 40) / perItem) return false;
  try {
    pixels_.assign(perItem * itemCount, 0);
  } catch (const std::bad_alloc&) {
    pixels_.clear();
    return false;
  }
  // The fields are set only once the buffer exists, so size and bytes cannot disagree after a
  // failed allocation.
  format_ = format;
  width_ = width;
  height_ = height;
  mipLevels_ = mipLevels;
  itemCount_ = itemCount;
  cube_ = cube;
  return true;
}

uint32_t ScratchImage::LevelWidth(uint32_t level) const { return std::max(1u, width_ >> level); }
uint32_t ScratchImage::LevelHeight(uint32_t level) const { return std::max(1u, height_ >> level); }

size_t ScratchImage::LevelSize(uint32_t level) const {
  return PixelLevelSize(format_, LevelWidth(level), LevelHeight(level));
}

size_t ScratchImage::RowPitch(uint32_t level) const {
  return PixelRowPitch(format_, LevelWidth(level));
}

// For a 4x4 RGBA picture with 3 levels an item takes 64 + 16 + 4 = 84 bytes, so level 1 of item 2
// starts at 168 + 64 = 232.
size_t ScratchImage::Offset(uint32_t level, uint32_t item) const {
  size_t perItem = 0;
  size_t within = 0;
  for (uint32_t i = 0; i < mipLevels_; ++i) {
    if (i == level) within = perItem;
    perItem += LevelSize(i);
  }
  return perItem * item + within;
}

std::span<uint8_t> ScratchImage::Level(uint32_t level, uint32_t item) {
  if (level >= mipLevels_ || item >= itemCount_) return {};
  return std::span<uint8_t>(pixels_).subspan(Offset(level, item), LevelSize(level));
}

std::span<const uint8_t> ScratchImage::Level(uint32_t level, uint32_t item) const {
  if (level >= mipLevels_ || item >= itemCount_) return {};
  return std::span<const uint8_t>(pixels_).subspan(Offset(level, item), LevelSize(level));
}

void ScratchImage::TruncateMips(uint32_t count) {
  if (count == 0 || count >= mipLevels_) return;
  ScratchImage kept;
  // When the smaller copy cannot be made, the picture stays as it was.
  if (!kept.Initialize(format_, width_, height_, count, itemCount_, cube_)) return;
  // Fewer levels shorten the distance between items, so each level is copied to its own new
  // offset.
  for (uint32_t item = 0; item < itemCount_; ++item)
    for (uint32_t level = 0; level < count; ++level)
      std::copy_n(Level(level, item).data(), LevelSize(level), kept.Level(level, item).data());
  *this = std::move(kept);
}

void ScratchImage::KeepItem(uint32_t item) {
  if (item >= itemCount_) return;
  ScratchImage kept;
  // The cube flag is dropped because Initialize refuses a cube whose item count is not a multiple
  // of 6.
  if (!kept.Initialize(format_, width_, height_, mipLevels_, 1, false)) return;
  for (uint32_t level = 0; level < mipLevels_; ++level)
    std::copy_n(Level(level, item).data(), LevelSize(level), kept.Level(level, 0).data());
  *this = std::move(kept);
}

}  // namespace caldrix
