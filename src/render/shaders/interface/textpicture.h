#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "render/device/renderpass.h"

namespace caldrix {

// One text of an interface or plan label: laid out by the window toolkit.
struct TextRun {
  // The 2D transform from text to pixels: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
  float transform[6] = {1, 0, 0, 1, 0, 0};
  std::string text;  // UTF-8
  platform::FontDesc font;
  uint32_t colour = 0xFF000000;  // packed, red in the low byte
};

// The union of `rects` grown by `grow` pixels on every side and clamped into `view`; empty
// when nothing of it lies inside.
PassRect TextRunRect(const std::vector<PassRect>& rects, int grow, const PassRect& view);

// A picture of text for compositing over a view: the canvas draws the texts into an image of
// a pixel rectangle of the pass, which is uploaded into a texture that only grows. Only the
// rectangle is cleared and sent, not the whole view. UI thread.
class TextPicture {
 public:
  // Starts an empty picture of `rect` (pass pixels), transparent but of `tint`'s colour, so
  // that glyph edges blend towards the text's colour rather than towards black.
  void Begin(const PassRect& rect, uint32_t tint);
  void Draw(const TextRun& run);
  // Uploads the picture, premultiplied or straight; the view of the texture, or none when the
  // picture is empty or the texture cannot be made.
  const platform::gpu::View* Upload(bool premultiplied);

  const PassRect& Rect() const { return rect_; }
  bool IsEmpty() const { return picture_.IsEmpty(); }
  // The picture as drawn (straight colour), for tests.
  const platform::Image& Picture() const { return picture_; }

 private:
  PassRect rect_;
  platform::Image picture_;
  platform::gpu::Texture texture_;
  platform::gpu::View view_;
  uint32_t textureWidth_ = 0;
  uint32_t textureHeight_ = 0;
};

}  // namespace caldrix
