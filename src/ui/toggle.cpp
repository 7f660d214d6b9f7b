/*
 * Turns left clicks into a flipped or held `down` state and reports them to the parent, using the
 * mouse capture to follow whether the pointer is over the button. OnMouse changes the state and
 * then calls Notify, the step subclasses override. OnPaint picks the face from the enabled state,
 * `down` and `hot`.
 */
#include "ui/toggle.h"

#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/stripicons.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {

using platform::MouseAction;

Toggle::Toggle(bool latched, bool release) : canRelease(release), latchedLook(latched) {}

bool Toggle::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                    std::string_view text, unsigned flags) {
  SetText(text);
  if (!Wnd::Create(parent, rect, flags, id)) return false;
  Show(true);
  return true;
}

void Toggle::Notify() {
  Invalidate();
  if (platform::Wnd* parent = Parent()) parent->PostCommand(id(), 0, this);
}

void Toggle::OnHelpLink() {
  if (helpTopic != 0) OpenHelpLink(helpTopic);
}

void Toggle::OnMouse(const platform::MouseEvent& event) {
  toolTip.Relay(event);
  if (event.action == MouseAction::kDown || event.action == MouseAction::kDoubleClick) {
    if (event.button != platform::MouseButton::kLeft) return;
    SetFocus();
    // A pressed toggle with canRelease false evaluates to false || true, so it stays down.
    down = !down || !canRelease;
    Notify();
    return;
  }
  if (event.action != MouseAction::kMove) return;
  const bool inside = ClientRect().Contains(event.point);
  if (hot) {
    if (inside) return;
    // Cleared before the release, so OnCaptureLost returns early if the release calls it.
    hot = false;
    ReleaseCapture();
    Invalidate();
  } else {
    // The capture lets the move that leaves the button arrive here; without it `hot` could stay
    // set.
    SetCapture();
    hot = true;
    Invalidate();
  }
}

void Toggle::OnCaptureLost(platform::Wnd* /*newOwner*/) {
  if (!hot) return;
  hot = false;
  Invalidate();
}

void Toggle::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const bool disabled = !IsEnabled();
  // Disabled outranks down, and down outranks hover.
  int state = 0;
  if (disabled)
    state = 4;
  else if (down)
    state = latchedLook ? 3 : 1;
  else if (hot)
    state = 2;
  // An icon or picture leaves the caption empty, which in turn lets the icon be drawn below.
  const std::string caption =
      iconIndex == -1 && !image ? AddCaptionIcon(Text(), disabled) : std::string();
  DrawButtonFace(canvas, ClientRect(), caption, state,
                 disabled ? theme.DlgDisabledTextColor : theme.DlgTextColor);
  if (caption.empty() && iconIndex != -1) {
    const int icon = down && downIconIndex != -1 ? downIconIndex : iconIndex;
    DrawStripIcon(canvas, ClientRect(), icon, disabled);
  }
  if (image && mask) DrawMaskedBitmap(canvas, ClientRect(), *image, *mask);
}

}  // namespace caldrix
