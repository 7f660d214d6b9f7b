#pragma once

#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/wnd.h"

namespace caldrix {

class ScratchImage;

// A picture resized to `width` x `height` pixels in the window toolkit's colour order, fully
// opaque; empty when it cannot be resized.
platform::Image ScaledOpaqueImage(const ScratchImage& image, int width, int height);

// The picture of a texture name (solid colours, gradients and adjusted pictures drawn as the
// renderer draws them) scaled to `size` x `size` pixels; empty when nothing can be shown.
platform::Image LoadTexturePicture(std::string_view textureName, int size);

// The thumbnail of a texture: the picture of its text up to the first '?', fitted into the
// window and framed. A left click sends the parent OnCommand{id, kClicked}, a right click
// OnCommand{id, kRightClicked} with the click's screen point in `rightClickPoint`.
class TextureWindow : public platform::Wnd {
 public:
  static constexpr int kClicked = 0;
  static constexpr int kRightClicked = 1;

  TextureWindow() = default;
  ~TextureWindow() override;

  // Makes the window, shown. False when it cannot be made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // Shows the texture of `text` (cut at its first '?'); the current item again changes
  // nothing.
  void SetItem(std::string_view text);
  const std::string& item() const { return item_; }

  platform::Point rightClickPoint;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnSize(int width, int height) override;

 private:
  void LoadPicture();

  std::string item_;
  platform::Image picture_;
};

}  // namespace caldrix
