/*
 * Turns raw mouse events into hover, press and click, with `captured`, `held` and `hot` as the
 * whole state. A move takes the capture, a left press sets `held`, and the release decides whether
 * it was a click.
 */
#include "ui/pressbutton.h"

namespace caldrix {

using platform::MouseAction;
using platform::MouseButton;

bool PressButton::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                         std::string_view text, unsigned flags) {
  SetText(text);
  if (!Wnd::Create(parent, rect, flags, id)) return false;
  Show(true);
  return true;
}

void PressButton::OnMouse(const platform::MouseEvent& event) {
  const bool inside = ClientRect().Contains(event.point);
  switch (event.action) {
    case MouseAction::kDown:
    // The second press of a quick pair comes as a double click; treating it as a press makes both
    // count.
    case MouseAction::kDoubleClick:
      if (event.button != MouseButton::kLeft) return;
      captured = held = hot = true;
      SetFocus();
      SetCapture();
      Invalidate();
      return;
    case MouseAction::kMove: {
      if (!captured) {
        SetCapture();
        captured = hot = true;
        Invalidate();
        return;
      }
      const bool wasHot = hot;
      hot = inside;
      // A held button keeps the capture outside its area, so dragging back in makes it hot again
      // and a release there still clicks.
      if (!held && !inside) {
        captured = false;
        ReleaseCapture();
        Invalidate();
      } else if (hot != wasHot) {
        Invalidate();
      }
      return;
    }
    case MouseAction::kUp: {
      if (event.button != MouseButton::kLeft || !captured) return;
      const bool click = held && inside;
      held = false;
      captured = false;
      ReleaseCapture();
      if (click) {
        // Runs before the post, so the parent finds the state already changed.
        Clicked();
        if (platform::Wnd* parent = Parent()) parent->PostCommand(id(), 0, this);
      }
      Invalidate();
      return;
    }
  }
}

void PressButton::OnCaptureLost(platform::Wnd* /*newOwner*/) {
  // Releasing it ourselves clears the flags first; any other loss ends hovering and a press.
  if (!captured && !held && !hot) return;
  captured = held = hot = false;
  Invalidate();
}

}  // namespace caldrix
