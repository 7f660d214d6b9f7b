/*
 * Runs a push button that is both a window and a property control. Captions pass through
 * ResolveTextRef before they are shown, and a click reaches the owner's OnButton through a posted
 * call.
 */
#include "panels/uibutton.h"

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "ui/uifont.h"

namespace caldrix {

UIButton::UIButton(UIControl* owner, int32_t propId, const std::string& caption, int column,
                   int count)
    : UIControl(propId, owner, Prop::kButton), column_(column), count_(count) {
  uint32_t stringId = 0;
  const std::string resolved = ResolveTextRef(caption, &stringId);
  if (!PressButton::Create(owner ? owner->GetWnd() : nullptr, {}, propId, resolved))
    ReportFatalError("Error creating button window");
  if (stringId != 0) SetToolTipById(static_cast<int>(stringId));
}

void UIButton::SetText(const std::string& text, bool final, bool notify) {
  const std::string resolved = ResolveTextRef(text);
  if (Text() != resolved) {
    platform::Wnd::SetText(resolved);
    Invalidate();
  }
  // The resolved caption is reported, not the raw reference, even when the window already showed
  // the same text.
  if (notify && owner && !resolved.empty()) owner->ReportValue(propId, resolved, final);
}

UILayout UIButton::CalcSize(int width) {
  return LayoutColumn(width, UIButtonHeight(), column_, count_);
}

void UIButton::Clicked() {
  // After the button has finished with the click, as a posted notification would arrive.
  Post([this] {
    // The owner is tested when the posted call runs, not at the click.
    if (owner) owner->OnButton(propId);
  });
}

}  // namespace caldrix
