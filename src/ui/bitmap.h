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
  // The same from 32-bit pixels in red, green, blue, alpha byte order, `stride` pixels a row.
  bool ConstructFromPixels(const uint8_t* pixels, int width, int height, int stride,
                           std::unique_ptr<Bitmap>* mask = nullptr,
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

// Whether bitmap resource `id` is dark near its top left corner (the blue byte of a sample
// pixel there below 128), so that text over it is drawn light. False for a missing picture.
bool IsBitmapResourceDark(int id);

// An opaque picture of width x height from 32-bit pixels in red, green, blue, alpha byte
// order with `stride` pixels a row; with `blackenLowAlpha` pixels whose alpha is below 0x20
// become black. Null pixels give an opaque black picture. Empty (one log line) when the
// picture cannot be made.
platform::Image CreateDibFromPixels(const uint8_t* pixels, int width, int height, int stride,
                                    bool blackenLowAlpha);

// The alpha of 32-bit pixels (alpha in the fourth byte) as an opaque grey picture.
platform::Image MakeBitmapFromPixels(const uint8_t* pixels, int width, int height, int stride);

// Pixel operations on interface bitmaps and 32-bit pixel arrays (one word a pixel, rows top
// first, `stride` words a row).

// Blends the `sourceRect` part of `source` into `dest` at `destPoint` through `mask` (laid
// out like the source; its first byte, blue, is the weight): each colour byte d becomes
// d + ((s - d) * v >> 8) with v = m * 255 / 256 + 1, so 0 leaves a pixel almost as it was and
// 255 replaces it. `offset` shifts the part within the rectangle; pixels shifted out of it,
// or falling outside either bitmap, are skipped. The destination's alpha is kept.
void BlendBitmapsByMask(const Bitmap& source, Bitmap& dest, platform::Point destPoint,
                        const platform::Rect& sourceRect, const Bitmap& mask,
                        platform::Point offset = {});
// Copies the `sourceRect` part of `source` to `destPoint` of `dest`, skipping pixels outside
// either bitmap.
void CopyBitmapPixels(const Bitmap& source, Bitmap& dest, platform::Point destPoint,
                      const platform::Rect& sourceRect);
// A 5-pixel box blur of the alpha along each row (positions clamped to the row), colours
// copied. `source` and `dest` must not overlap.
void BlurAlphaRows(const uint32_t* source, uint32_t* dest, platform::Size size, int stride);
// Swaps pixel (x, y) with (y, x) within the square part of the array; with BlurAlphaRows
// before and after, it blurs columns.
void TransposePixels(uint32_t* pixels, platform::Size size, int stride);
// `passes` times, every inner pixel's non-zero channels become the 1-2-1 weighted mean of
// their 3 x 3 neighbourhood; zero channels and border pixels stay.
void SmoothPixelEdges(uint32_t* pixels, platform::Size size, int passes);

}  // namespace caldrix
