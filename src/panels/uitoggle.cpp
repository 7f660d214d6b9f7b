/*
 * Leaves the pressed look of a toggle button to its page. A click runs Notify, which puts the look
 * back to the stored state and posts OnButton to the owner; the look then changes when SetState
 * brings a new state. Captions go through ResolveTextRef both at creation and in SetText.
 */
#include "panels/uitoggle.h"

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"

namespace caldrix {

UIToggle::UIToggle(UIControl* owner, int32_t propId, const std::string& caption, int column,
                   int count)
    : Toggle(true, true), UIControl(propId, owner, Prop::kToggle), column_(column), count_(count) {
  uint32_t stringId = 0;
  const std::string resolved = ResolveTextRef(caption, &stringId);
  if (!Create(owner ? owner->GetWnd() : nullptr, {0, 0, 1, 1}, propId, resolved))
    ReportFatalError("Error creating toggle window");
  if (stringId != 0) SetToolTipById(static_cast<int>(stringId));
}

void UIToggle::SetState(int state) {
  // state_ starts at 0, so SetState(0) on a new toggle does nothing. Going from -1 to 0 leaves the
  // window disabled until state 1 or Enable(true).
  if (state == state_) return;
  state_ = state;
  if (state == -1) {
    platform::Wnd::Enable(false);
  } else if (state == 1) {
    platform::Wnd::Enable(true);
    if (!down) {
      down = true;
      Invalidate();
    }
  } else if (state == 0 && down) {
    down = false;
    Invalidate();
  }
}

void UIToggle::Notify() {
  // The click has flipped the look; the page decides the state and shows it with SetState.
  down = state_ == 1;
  Toggle::Notify();
  Post([this] {
    if (owner) owner->OnButton(propId);
  });
}

void UIToggle::SetText(const std::string& text, bool final, bool notify) {
  const std::string resolved = ResolveTextRef(text);
  if (Text() != resolved) {
    platform::Wnd::SetText(resolved);
    Invalidate();
  }
  if (notify && owner && !resolved.empty()) owner->ReportValue(propId, resolved, final);
}

void UIToggle::Enable(bool enable) {
  if (platform::Wnd::IsEnabled() != enable) platform::Wnd::Enable(enable);
}

UILayout UIToggle::CalcSize(int width) {
  return LayoutColumn(width, UIButtonHeight(), column_, count_);
}

}  // namespace caldrix
