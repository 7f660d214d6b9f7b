#pragma once

#include "persist/settings.h"
#include "platform/geometry.h"
#include "view/viewhost.h"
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

// A view's host for benchmarks of the tools: a design, settings of its own and the tool
// manager as its one control.
class ToolViewHost : public ViewHost {
 public:
  size_t ControlCount() override { return 1; }
  Control* ControlAt(size_t) override { return manager; }
  Scene* GetScene() override { return scene; }
  Settings* GetSettings() override { return &settings; }
  Settings settings;
  Scene* scene = nullptr;
  Control* manager = nullptr;
};

}  // namespace caldrix::bench
