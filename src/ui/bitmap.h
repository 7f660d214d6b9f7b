#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

namespace caldrix::platform {
class Canvas;
}

namespace caldrix {

// The program's interface bitmap: skins of the theme, toolbar and button images, dialog
// decorations, off-screen drawing surfaces and logos. It keeps its pixels in memory (bytes
// blue, green, red, alpha, rows top first), may carry a caption drawn over it, and draws
// itself in four ways. Bitmaps loaded from files are opaque.
class Bitmap {
 public:
  Bitmap() = default;
  // Takes the picture as it is.
  explicit Bitmap(platform::Image image);
  virtual ~Bitmap();

  // An opaque black surface of the size.
  static std::unique_ptr<Bitmap> ConstructSized(int width, int height);
  // The picture of the data path through the texture cache's CPU image; pixels whose alpha
  // is below 0x20 turn black and the rest become opaque. `mask` (optional) receives the
  // alpha as grey levels, `greyed` (optional) the dimmed variant of the theme's disabled
  // icons; both are null when the file gives no picture, which leaves this bitmap empty.
  bool ConstructFromFile(std::string_view path, std::unique_ptr<Bitmap>* mask = nullptr,
                         std::unique_ptr<Bitmap>* greyed = nullptr);
  // The program's bitmap resource `id`: the file "data\ui\bitmaps\<id>.png". False, leaving
  // the bitmap empty, when it is missing or unreadable. Its caption is centred.
  bool ConstructFromResource(int id);

  bool IsEmpty() const { return image_.IsEmpty(); }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  platform::Size size() const { return image_.size(); }
  const platform::Image& image() const { return image_; }
  platform::Image& image() { return image_; }
  // The pixel words (0xAARRGGBB), width() per row.
  uint32_t* GetPixels();
  const uint32_t* GetPixels() const;
  int resourceId() const { return resourceId_; }

  // Drawing. Each draws the caption, when there is one, in UIFont over the place drawn.
  // The part `source` (the whole bitmap when null) copied to `at`.
  void BlitAtPoint(platform::Canvas& canvas, platform::Point at,
                   const platform::Rect* source = nullptr) const;
  // `dest`'s size copied from `source` (0, 0 when null).
  void BlitToRect(platform::Canvas& canvas, const platform::Rect& dest,
                  const platform::Point* source = nullptr) const;
  // `source` (the whole when null) scaled into `dest`; smoothly filtered or by nearest pixels.
  void StretchDraw(platform::Canvas& canvas, const platform::Rect& dest,
                   const platform::Rect* source, bool smooth) const;
  // The part at `at` with magenta (255, 0, 255) left out; the caption without background.
  void Draw(platform::Canvas& canvas, platform::Point at,
            const platform::Rect* source = nullptr) const;

  // Scales the picture to the size (sides below 2 become 1); the same size changes nothing.
  void Resize(int width, int height, bool smooth);
  // Resize by the interface scale factor when it is not 1, rounding half away from zero.
  void ScaleForDpi(bool smooth);

  std::string caption;
  unsigned textFormat = 0x820;  // single line, no prefix; resource bitmaps centre it
  uint32_t captionColor = 0;    // 0x00BBGGRR

 private:
  void DrawCaption(platform::Canvas& canvas, const platform::Rect& rect) const;

  platform::Image image_;
  int resourceId_ = 0;
};

// An opaque picture of width x height from 32-bit pixels in red, green, blue, alpha byte
// order with `stride` pixels a row; with `blackenLowAlpha` pixels whose alpha is below 0x20
// become black. Null pixels give an opaque black picture. Empty (one log line) when the
// picture cannot be made.
platform::Image CreateDibFromPixels(const uint8_t* pixels, int width, int height, int stride,
                                    bool blackenLowAlpha);

// The alpha of 32-bit pixels (alpha in the fourth byte) as an opaque grey picture.
platform::Image MakeBitmapFromPixels(const uint8_t* pixels, int width, int height, int stride);

}  // namespace caldrix
