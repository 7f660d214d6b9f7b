#include "ui/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr uint8_t kLowAlpha = 0x20;  // below it a loaded pixel counts as empty: black

int RoundHalfAway(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

platform::Image CreateDibFromPixels(const uint8_t* pixels, int width, int height, int stride,
                                    bool blackenLowAlpha) {
  platform::Image image(width, height);
  if (image.IsEmpty()) {
    // The system's codes: invalid parameter for a bad size, not enough memory otherwise.
    LogMessage("Error %XH creating DIB section (%d x %d)", width <= 0 || height <= 0 ? 0x57u : 0x8u,
               width, height);
    return image;
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* out = image.bits() + static_cast<size_t>(y) * image.stride();
    const uint8_t* in = pixels ? pixels + static_cast<size_t>(y) * stride * 4 : nullptr;
    for (int x = 0; x < width; ++x, out += 4) {
      if (!in || (blackenLowAlpha && in[x * 4 + 3] < kLowAlpha)) {
        out[0] = out[1] = out[2] = 0;
      } else {
        out[0] = in[x * 4 + 2];
        out[1] = in[x * 4 + 1];
        out[2] = in[x * 4];
      }
      out[3] = 255;
    }
  }
  return image;
}

platform::Image MakeBitmapFromPixels(const uint8_t* pixels, int width, int height, int stride) {
  platform::Image image(width, height);
  if (image.IsEmpty() || !pixels) return image;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = image.bits() + static_cast<size_t>(y) * image.stride();
    const uint8_t* in = pixels + static_cast<size_t>(y) * stride * 4;
    for (int x = 0; x < width; ++x, out += 4) {
      out[0] = out[1] = out[2] = in[x * 4 + 3];
      out[3] = 255;
    }
  }
  return image;
}

Bitmap::Bitmap(platform::Image image) : image_(std::move(image)) {}

Bitmap::~Bitmap() = default;

std::unique_ptr<Bitmap> Bitmap::ConstructSized(int width, int height) {
  platform::Image image(width, height);
  image.Fill({0, 0, 0, 255});
  return std::make_unique<Bitmap>(std::move(image));
}

bool Bitmap::ConstructFromFile(std::string_view path, std::unique_ptr<Bitmap>* mask,
                               std::unique_ptr<Bitmap>* greyed) {
  Texture* texture = GetTexture(path, kTexCpuRgba);
  if (!texture || texture->image.IsEmpty() ||
      texture->image.format() != pixelformat::kR8G8B8A8Unorm)
    return ConstructFromPixels(nullptr, 0, 0, 0, mask, greyed);
  return ConstructFromPixels(texture->image.Level(0).data(), static_cast<int>(texture->width),
                             static_cast<int>(texture->height),
                             static_cast<int>(texture->image.RowPitch(0) / 4), mask, greyed);
}

bool Bitmap::ConstructFromPixels(const uint8_t* pixels, int width, int height, int stride,
                                 std::unique_ptr<Bitmap>* mask, std::unique_ptr<Bitmap>* greyed) {
  if (mask) mask->reset();
  if (greyed) greyed->reset();
  image_ = platform::Image();
  if (!pixels || width <= 0 || height <= 0) return false;
  image_ = CreateDibFromPixels(pixels, width, height, stride, true);
  if (mask) *mask = std::make_unique<Bitmap>(MakeBitmapFromPixels(pixels, width, height, stride));
  if (greyed) {
    std::vector<uint8_t> dimmed(static_cast<size_t>(width) * height * 4);
    AdjustImageColors(pixels, dimmed.data(), width, height, stride, width,
                      GetThemeColors().DisabledIconBrightness, -65, -100, 0, 0, false);
    *greyed =
        std::make_unique<Bitmap>(CreateDibFromPixels(dimmed.data(), width, height, width, true));
  }
  return !image_.IsEmpty();
}

bool Bitmap::ConstructFromResource(int id) {
  image_ = platform::Image();
  resourceId_ = id;
  textFormat = platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine;
  std::vector<uint8_t> bytes;
  const std::string path = "data\\ui\\bitmaps\\" + std::to_string(id) + ".png";
  if (!ReadDataFile(path, &bytes)) return false;
  image_ = platform::Image::Decode(bytes.data(), bytes.size());
  return !image_.IsEmpty();
}

bool IsBitmapResourceDark(int id) {
  Bitmap bitmap;
  if (!bitmap.ConstructFromResource(id)) return false;
  // A pixel a little inside the top left corner, clear of any frame drawn along the edge.
  const int x = std::min(4, bitmap.width() - 1);
  const int y = std::min(4, bitmap.height() - 1);
  return bitmap.image().Pixel(x, y).b < 128;
}

uint32_t* Bitmap::GetPixels() {
  return image_.IsEmpty() ? nullptr : reinterpret_cast<uint32_t*>(image_.bits());
}

const uint32_t* Bitmap::GetPixels() const {
  return image_.IsEmpty() ? nullptr : reinterpret_cast<const uint32_t*>(image_.bits());
}

void Bitmap::DrawCaption(platform::Canvas& canvas, const platform::Rect& rect) const {
  if (caption.empty()) return;
  canvas.DrawText(caption, rect, UIFont(), platform::Color::FromColorRef(captionColor), textFormat);
}

void Bitmap::BlitAtPoint(platform::Canvas& canvas, platform::Point at,
                         const platform::Rect* source) const {
  const platform::Rect part = source ? *source : platform::Rect{0, 0, width(), height()};
  const platform::Rect dest = platform::Rect::FromSize(at.x, at.y, part.Width(), part.Height());
  canvas.DrawImage(image_, dest, part);
  DrawCaption(canvas, dest);
}

void Bitmap::BlitToRect(platform::Canvas& canvas, const platform::Rect& dest,
                        const platform::Point* source) const {
  const platform::Point from = source ? *source : platform::Point{};
  canvas.DrawImage(image_, dest,
                   platform::Rect::FromSize(from.x, from.y, dest.Width(), dest.Height()));
  DrawCaption(canvas, dest);
}

void Bitmap::StretchDraw(platform::Canvas& canvas, const platform::Rect& dest,
                         const platform::Rect* source, bool smooth) const {
  const platform::Rect part = source ? *source : platform::Rect{0, 0, width(), height()};
  if (part.Width() == dest.Width() && part.Height() == dest.Height()) {
    const platform::Point from{part.left, part.top};
    BlitToRect(canvas, dest, &from);
    return;
  }
  canvas.DrawImage(image_, dest, part,
                   smooth ? platform::ImageFilter::kSmooth : platform::ImageFilter::kNearest);
  DrawCaption(canvas, dest);
}

void Bitmap::Draw(platform::Canvas& canvas, platform::Point at,
                  const platform::Rect* source) const {
  const platform::Rect part = source ? *source : platform::Rect{0, 0, width(), height()};
  canvas.DrawImageKeyed(image_, at, part);
  DrawCaption(canvas, platform::Rect::FromSize(at.x, at.y, width(), height()));
}

void Bitmap::Resize(int width, int height, bool smooth) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == this->width() && height == this->height()) return;
  platform::Image resized(width, height);
  if (!image_.IsEmpty()) {
    platform::Canvas canvas(resized);
    canvas.DrawImage(image_, {0, 0, width, height}, {0, 0, this->width(), this->height()},
                     smooth ? platform::ImageFilter::kSmooth : platform::ImageFilter::kNearest);
  }
  image_ = std::move(resized);
}

void Bitmap::ScaleForDpi(bool smooth) {
  const float scale = UiScaleFactor();
  if (scale == 1.0f) return;
  Resize(RoundHalfAway(width() * static_cast<double>(scale)),
         RoundHalfAway(height() * static_cast<double>(scale)), smooth);
}

namespace {

bool InsideImage(const platform::Image& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

uint8_t* PixelAt(platform::Image& image, int x, int y) {
  return image.bits() + static_cast<size_t>(y) * image.stride() + static_cast<size_t>(x) * 4;
}

const uint8_t* PixelAt(const platform::Image& image, int x, int y) {
  return image.bits() + static_cast<size_t>(y) * image.stride() + static_cast<size_t>(x) * 4;
}

}  // namespace

void BlendBitmapsByMask(const Bitmap& source, Bitmap& dest, platform::Point destPoint,
                        const platform::Rect& sourceRect, const Bitmap& mask,
                        platform::Point offset) {
  const platform::Image& from = source.image();
  const platform::Image& weights = mask.image();
  platform::Image& to = dest.image();
  if (from.IsEmpty() || weights.IsEmpty() || to.IsEmpty()) return;
  const int w = sourceRect.Width();
  const int h = sourceRect.Height();
  for (int i = 0; i < h; ++i) {
    if (offset.y + i < 0 || offset.y + i >= h) continue;
    for (int j = 0; j < w; ++j) {
      if (offset.x + j < 0 || offset.x + j >= w) continue;
      const int sx = sourceRect.left + j;
      const int sy = sourceRect.top + i;
      const int dx = destPoint.x + offset.x + j;
      const int dy = destPoint.y + offset.y + i;
      if (!InsideImage(from, sx, sy) || !InsideImage(weights, sx, sy) || !InsideImage(to, dx, dy))
        continue;
      const int v = PixelAt(weights, sx, sy)[0] * 255 / 256 + 1;
      const uint8_t* s = PixelAt(from, sx, sy);
      uint8_t* d = PixelAt(to, dx, dy);
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (((s[k] - d[k]) * v) >> 8));
    }
  }
}

void CopyBitmapPixels(const Bitmap& source, Bitmap& dest, platform::Point destPoint,
                      const platform::Rect& sourceRect) {
  const platform::Image& from = source.image();
  platform::Image& to = dest.image();
  if (from.IsEmpty() || to.IsEmpty()) return;
  for (int i = 0; i < sourceRect.Height(); ++i) {
    for (int j = 0; j < sourceRect.Width(); ++j) {
      const int sx = sourceRect.left + j, sy = sourceRect.top + i;
      const int dx = destPoint.x + j, dy = destPoint.y + i;
      if (InsideImage(from, sx, sy) && InsideImage(to, dx, dy))
        std::memcpy(PixelAt(to, dx, dy), PixelAt(from, sx, sy), 4);
    }
  }
}

void BlurAlphaRows(const uint32_t* source, uint32_t* dest, platform::Size size, int stride) {
  const int w = size.width;
  if (w <= 0) return;
  auto alpha = [](uint32_t word) { return static_cast<int>(word >> 24); };
  for (int y = 0; y < size.height; ++y) {
    const uint32_t* in = source + static_cast<size_t>(y) * stride;
    uint32_t* out = dest + static_cast<size_t>(y) * stride;
    auto at = [&](int x) { return alpha(in[std::clamp(x, 0, w - 1)]); };
    int sum = at(-2) + at(-1) + at(0) + at(1) + at(2);
    for (int x = 0; x < w; ++x) {
      out[x] = (in[x] & 0x00FFFFFFu) | (static_cast<uint32_t>(sum / 5) << 24);
      sum += at(x + 3) - at(x - 2);
    }
  }
}

void TransposePixels(uint32_t* pixels, platform::Size size, int stride) {
  for (int y = 0; y < size.height; ++y)
    for (int x = y + 1; x < size.width && x < size.height; ++x)
      std::swap(pixels[static_cast<size_t>(y) * stride + x],
                pixels[static_cast<size_t>(x) * stride + y]);
}

void SmoothPixelEdges(uint32_t* pixels, platform::Size size, int passes) {
  const int w = size.width, h = size.height;
  if (w < 3 || h < 3) return;
  static constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  std::vector<uint32_t> pass(pixels, pixels + static_cast<size_t>(w) * h);
  for (int p = 0; p < passes; ++p) {
    const std::vector<uint32_t> before = pass;
    for (int y = 1; y + 1 < h; ++y) {
      for (int x = 1; x + 1 < w; ++x) {
        uint32_t& word = pass[static_cast<size_t>(y) * w + x];
        for (int shift = 0; shift < 32; shift += 8) {
          if (((word >> shift) & 0xFF) == 0) continue;
          int sum = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              sum += kWeights[dy + 1][dx + 1] *
                     static_cast<int>((before[static_cast<size_t>(y + dy) * w + x + dx] >> shift) &
                                      0xFF);
          word = (word & ~(0xFFu << shift)) | (static_cast<uint32_t>(sum >> 4) << shift);
        }
      }
    }
  }
  std::copy(pass.begin(), pass.end(), pixels);
}

}  // namespace caldrix
