#include "ui/bitmap.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "render/texture.h"
#include "render/texutils.h"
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
    LogMessage("Error %XH creating DIB section (%d x %d)", 8u, width, height);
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
  if (mask) mask->reset();
  if (greyed) greyed->reset();
  image_ = platform::Image();
  Texture* texture = GetTexture(path, kTexCpuRgba);
  if (!texture || texture->image.IsEmpty() ||
      texture->image.format() != pixelformat::kR8G8B8A8Unorm)
    return false;
  const int width = static_cast<int>(texture->width);
  const int height = static_cast<int>(texture->height);
  const uint8_t* pixels = texture->image.Level(0).data();
  const int stride = static_cast<int>(texture->image.RowPitch(0) / 4);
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

}  // namespace caldrix
