#pragma once

#include <cstdint>
#include <memory>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class TervaloCamWin;

// The camera-view row (kind 34): the caption "Camera view:" over a camera-view window of the
// panel's width (at least 64 pixels) at the aspect 1333:1000. The row holds no value: the page
// that shows it sets what the window shows. UI thread only.
class UITervaloCam : public WndControl {
 public:
  static constexpr int32_t kType = 34;
  // The narrowest camera view, in pixels.
  static constexpr int kMinViewWidth = 64;

  UITervaloCam(UIControl* owner, int32_t propId);
  ~UITervaloCam() override;

  TervaloCamWin& view() { return *view_; }
  // The camera view's height for a row `width` pixels wide.
  static int ViewHeight(int width);

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  // The caption's height and the caption with the gap below it.
  static int CaptionHeight();
  static int ViewTop();

  std::unique_ptr<Static> caption_;
  std::unique_ptr<TervaloCamWin> view_;
};

// Attaches UITervaloCam to the property panel for kind 34; DetachCameraViewControl undoes it.
void AttachCameraViewControl();
void DetachCameraViewControl();

}  // namespace caldrix
