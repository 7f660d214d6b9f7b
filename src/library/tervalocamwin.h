#pragma once

#include <cstdint>

#include "library/camerawindow.h"
#include "platform/image.h"

namespace caldrix {

// The camera-view window: the design seen through a camera that the page driving it sets,
// drawn once at the window's size and kept until the view or the size changes. Without a
// camera, or with index -1, it shows its background colour. With `border` set (the highlight)
// a one-pixel frame is drawn in the theme's divider colour. A left click sends the parent
// OnCommand{id} when the window has an id. UI thread only.
class TervaloCamWin : public CameraWindow {
 public:
  // Opaque black, alpha in the top byte.
  static constexpr uint32_t kDefaultBackground = 0xFF000000;

  TervaloCamWin() = default;
  ~TervaloCamWin() override;

  // Shows the design through `view` as picture `index` of what the page shows (-1: nothing).
  void SetView(const RenderCamera& view, int index);
  // Back to no camera: the background.
  void ClearView();
  int index() const { return index_; }
  bool HasCamera() const { return shown; }
  // The picture drawn for the current view; empty before the first paint that needed one.
  const platform::Image& cachedPicture() const { return cached_; }

  uint32_t backColor = kDefaultBackground;  // 0xAARRGGBB

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;

 private:
  int index_ = -1;
  platform::Image cached_;
};

}  // namespace caldrix
