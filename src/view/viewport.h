#pragma once

#include <memory>

#include "platform/cursor.h"
#include "platform/glviewport.h"
#include "view/viewporthost.h"

namespace caldrix {

class View;
class ViewHost;

// The child window of the view that fills its client area: the surface every frame is drawn
// on, with the render targets of its size, and the window that takes the mouse and the keys.
// It does not interpret input: every mouse and key message becomes a call on the
// application's controls, offered in list order until one consumes it, so the current tool
// sees every event first. A double click arrives as a second press; the wheel as its sign.
// Nothing is dispatched while the program shuts down. UI thread only.
class Viewport : public platform::GlViewport, public ViewportHost {
 public:
  // `host` must outlive the viewport; `view` (may be null) has its passes rebound after a
  // resize.
  Viewport(ViewHost& host, View* view);
  ~Viewport() override;

  // A shown child of `parent` at `rect`, at least 16 x 16. False as for Wnd::Create.
  bool Create(platform::Wnd* parent, const platform::Rect& rect);

  // ---- ViewportHost --------------------------------------------------------------------
  platform::Size ClientSize() const override;
  bool IsShown() const override { return IsVisible(); }
  platform::Point ClientToScreen(platform::Point point) const override {
    return Wnd::ClientToScreen(point);
  }
  platform::Point ScreenToClient(platform::Point point) const override {
    return Wnd::ScreenToClient(point);
  }
  void SetCapture() override { Wnd::SetCapture(); }
  void ReleaseCapture() override { Wnd::ReleaseCapture(); }
  bool HasCapture() const override { return Wnd::HasCapture(); }
  void SetToolCursor(const platform::Cursor& cursor) override;
  WindowPoint WrapCursor(WindowPoint& point) override;
  void MoveCursor(platform::Point screenPoint) override;
  void SetFocus() override { Wnd::SetFocus(); }
  bool HasFocus() const override { return Wnd::HasFocus(); }
  bool IsKeyDown(int virtualKey) const override;
  // Made on first use once the render device exists, and again at the first use after a
  // size change.
  RenderTargetSet* TargetSet() override;
  bool PresentFrame() override;
  RenderTargetSet* CoarseTargetSet(int scale) override;
  // Held as the spare until the size change to it.
  RenderTargetSet* TargetSetForSize(int width, int height) override;
  bool PresentCoarseFrame() override;

  const platform::Cursor& toolCursor() const { return toolCursor_; }

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnKeyUp(const platform::KeyEvent& event) override;
  bool OnSetCursor() override;
  void OnSize(int width, int height) override;
  bool OnClose() override;

 private:
  struct Targets;
  static std::unique_ptr<Targets> MakeTargets(int width, int height);
  static void Release(std::unique_ptr<Targets>& targets);

  ViewHost& host_;
  View* view_;
  platform::Cursor toolCursor_;
  std::unique_ptr<Targets> targets_;
  // The targets of the size before the last change, kept for a change back: switching between
  // the plan and the perspective view shows and hides the scroll bars, so the view alternates
  // between two sizes, and a whole new set costs its full size in zeroed memory on the software
  // device. At most one set waits here.
  std::unique_ptr<Targets> spare_;
  // The coarse picture's targets, made at the first coarse frame of a size.
  std::unique_ptr<Targets> coarse_;
  // The size the next targets get, from the last size change (0 before any: the client size).
  int targetWidth_ = 0;
  int targetHeight_ = 0;
};

}  // namespace caldrix
