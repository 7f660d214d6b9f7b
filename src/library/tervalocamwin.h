#pragma once

#include <cstdint>
#include <memory>

#include "library/camerawindow.h"
#include "platform/image.h"

namespace caldrix {

// What a camera-view window shows: the pictures of one camera tour, drawn by the tour's own
// family (the tour's still view from a stop, or a frame of its movie).
class TourPictureSource {
 public:
  virtual ~TourPictureSource() = default;
  // Picture `index` at `width` x `height`; empty when none could be made.
  virtual platform::Image RenderPicture(int width, int height, int index) = 0;
};

// The camera-view window: picture `index` of the tour the page driving it sets, drawn at the
// window's size by the tour's picture source and kept until the view or the size changes.
// Without a source, or with index -1, it shows its background colour; while the device is
// inside a render (a paint while a render pumps messages) it paints nothing. With `border`
// set (the highlight) a one-pixel frame is drawn in the theme's divider colour. A left click
// sends the parent OnCommand{id} when the window has an id. UI thread only.
class TervaloCamWin : public CameraWindow {
 public:
  // Opaque black, alpha in the top byte.
  static constexpr uint32_t kDefaultBackground = 0xFF000000;

  TervaloCamWin() = default;
  ~TervaloCamWin() override;

  // Shows picture `index` of `source` (-1: nothing); `view` is the camera it shows, by which
  // the page tells whether the picture changed.
  void SetView(std::shared_ptr<TourPictureSource> source, const RenderCamera& view, int index);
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
  std::shared_ptr<TourPictureSource> source_;
  platform::Image cached_;
};

}  // namespace caldrix
