#pragma once

#include "platform/geometry.h"
#include "view/viewporthost.h"

namespace caldrix::bench {

// A viewport of a fixed size without a window, for benchmarks of the view.
class BenchViewport : public ViewportHost {
 public:
  explicit BenchViewport(platform::Size size) : size_(size) {}
  platform::Size ClientSize() const override { return size_; }
  bool IsShown() const override { return true; }
  platform::Point ClientToScreen(platform::Point p) const override { return p; }
  platform::Point ScreenToClient(platform::Point p) const override { return p; }
  void SetCapture() override { capture = true; }
  void ReleaseCapture() override { capture = false; }
  bool HasCapture() const override { return capture; }
  void SetToolCursor(const platform::Cursor&) override {}
  WindowPoint WrapCursor(WindowPoint&) override { return {}; }
  void SetFocus() override {}
  bool HasFocus() const override { return false; }
  bool IsKeyDown(int) const override { return false; }
  RenderTargetSet* TargetSet() override { return nullptr; }
  bool PresentFrame() override { return false; }

  bool capture = false;

 private:
  platform::Size size_;
};

}  // namespace caldrix::bench
