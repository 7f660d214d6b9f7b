#pragma once

#include "objects/control.h"
#include "platform/geometry.h"

namespace caldrix {

namespace platform {
class Cursor;
}
class RenderTargetSet;

// The surface the view draws on and the tools work in, as the view and the tools see it:
// its size, the capture, the tool cursor, the endless-drag wrap, the focus and the keys and
// buttons held. The real one is the Viewport window; tests give a fake that needs no window.
// UI thread only.
class ViewportHost {
 public:
  virtual ~ViewportHost() = default;

  // The client size, each side at least 16.
  virtual platform::Size ClientSize() const = 0;
  // Shown on the screen (with its parents).
  virtual bool IsShown() const = 0;
  virtual platform::Point ClientToScreen(platform::Point point) const = 0;
  virtual platform::Point ScreenToClient(platform::Point point) const = 0;

  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual bool HasCapture() const = 0;

  // Remembers the cursor a tool asked for and shows it at once when the pointer lies over
  // the client area (callers pass the arrow for "none").
  virtual void SetToolCursor(const platform::Cursor& cursor) = 0;
  // The endless drag: when `point` (client coordinates) has left the window, the pointer is
  // moved to the opposite edge and `point` follows it; returns the jump (0, 0 when nothing
  // moved). A drag adds the jump to its origin so that it continues without a step.
  virtual WindowPoint WrapCursor(WindowPoint& point) = 0;
  // Puts the system pointer at a screen point (the navigation wheel returns it to where its
  // drag began). Surfaces without a pointer ignore it.
  virtual void MoveCursor(platform::Point /*screenPoint*/) {}

  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  // True while the key or mouse button (a Vk value) is held.
  virtual bool IsKeyDown(int virtualKey) const = 0;

  // The render targets of the client size; null while there is no render device.
  virtual RenderTargetSet* TargetSet() = 0;
  // Shows what the last frame drew into the targets' output. False when nothing could be
  // shown.
  virtual bool PresentFrame() = 0;
  // Targets of a coarser picture, each side `scale` times smaller than the client's, for frames
  // drawn while the camera moves; null where the surface has none.
  virtual RenderTargetSet* CoarseTargetSet(int /*scale*/) { return nullptr; }
  // Targets of the size `width` x `height` that the surface is about to take (the perspective's,
  // which shows no scroll bars, while the plan shows them), made ahead and kept for that size
  // change. Null where the surface keeps none, or when it has that size already.
  virtual RenderTargetSet* TargetSetForSize(int /*width*/, int /*height*/) { return nullptr; }
  // Shows what the last frame drew into the coarse targets' output, scaled up to the client
  // size.
  virtual bool PresentCoarseFrame() { return false; }
};

}  // namespace caldrix
