#pragma once

#include "platform/geometry.h"
#include "platform/wnd.h"

namespace caldrix::platform {

namespace gpu {
class Fence;
class View;
}  // namespace gpu

// The window that shows the renderer's pictures. Its surface is at least 16 x 16 pixels (a
// smaller size is raised to that). It is an ordinary window for input, focus, the capture,
// timers and dropped files; only its painting is its own: it shows the last picture
// presented, and OnPaint is not called.
//
// How a picture reaches the screen follows GlContext::DisplayAvailable, fixed when the first
// viewport is made: on a display the window is the toolkit's GL widget and draws the
// device's texture itself (the device's context must share with the windows); otherwise the
// picture is read back from the device and painted as an image.
class GlViewport : public Wnd {
 public:
  // A child of `parent` (or a top-level window when null) at `rect`, hidden. False, with one
  // log line, as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = 0, int id = 0);

  // The picture's size: the client size, each side at least 16.
  Size SurfaceSize() const;

  // Shows the top-left `size` pixels of `texture` (rows from the top, 8-bit RGBA, plain or
  // sRGB-encoded values shown as stored) once `fence`, inserted after the drawing, has
  // passed. The program's context must be current; it is current again on return, and the
  // picture is on the screen by then when the window is shown. Refused, with one log line
  // and the old picture kept, when `size` is not SurfaceSize, the texture is too small or of
  // another format, or the fence does not pass.
  bool Present(const gpu::View& texture, Size size, const gpu::Fence& fence);

  // The walkthrough's window: a frameless top-level window at `screenRect`, shown and
  // active, that keeps the picture and its handlers. SetChild puts it back as a child of
  // `parent` at `rect` (parent client coordinates), shown. False without a window, or for a
  // parent without one.
  bool SetTopLevel(const Rect& screenRect);
  bool SetChild(Wnd* parent, const Rect& rect);
  bool IsTopLevel() const;

  // The swap interval the window showing this viewport asked for when it was made (see
  // SetSwapInterval); -1 before that window is made (it is made when first shown).
  int WindowSwapInterval() const;

 protected:
  void OnPaint(Canvas& canvas) final;
};

// The vertical blanks a window waits for before it shows a new picture: 1 keeps pictures in
// step with the screen, 0 shows each at once. The window system fixes the interval when a
// window is made, so this holds for the windows made after the call; start-up sets it from
// the program settings before the main window exists.
void SetSwapInterval(int interval);
int SwapInterval();

}  // namespace caldrix::platform
