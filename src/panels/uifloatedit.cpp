/*
 * Converts between typed text in the user's units and a clamped number in internal ones. Commit
 * parses what was typed and passes it to SetText, which stores, formats and reports it. shown_
 * holds the last formatted text and so tells an edited box from an untouched one.
 */
#include "panels/uifloatedit.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/uislider.h"
#include "platform/input.h"

namespace caldrix {

UIFloatEdit::UIFloatEdit(UIControl* owner, int unitKind, float minimum, float maximum, int decimals)
    : UIControl(kInnerEditId, owner, kInnerType),
      unitKind_(unitKind),
      minimum_(minimum),
      maximum_(maximum),
      decimals_(std::max(decimals, 0)) {
  // Tab and Enter commit here before the focus moves on.
  Edit::Create(owner ? owner->GetWnd() : nullptr, platform::Rect::FromSize(0, 0, 0, UnitsY(12, 8)),
               kInnerEditId, "", kTabStop | kWantTabEnter);
  // A click into an inactive field selects its number, ready to be typed over.
  SetSelectAllOnClickFocus(true);
}

float UIFloatEdit::Clamp(float value) const {
  // The upper limit is applied last and wins if the limits are reversed: minimum 5 and maximum 2
  // give 2.
  value = std::max(value, minimum_);
  return std::min(value, maximum_);
}

void UIFloatEdit::SetText(const std::string& text, bool final, bool notify) {
  if (text.empty()) {
    // value_ keeps its old number; the empty shown_ is what makes GetText return an empty text.
    shown_.clear();
    if (!Text().empty()) platform::Wnd::SetText("");
    return;
  }
  value_ = Clamp(ReadValueNumber(text));
  shown_ = FormatUnitValue(unitKind_, value_, static_cast<unsigned>(decimals_));
  if (Text() != shown_) platform::Wnd::SetText(shown_);
  SetSelection(0, -1);
  if (owner && notify) owner->ReportValue(propId, GetText(), final);
}

std::string UIFloatEdit::GetText() {
  return shown_.empty() ? std::string() : FormatFixed(value_, 6);
}

void UIFloatEdit::Commit() {
  const std::string typed = Text();
  // An untouched box must not be parsed again: 0.123456 shown with two decimals as 0.12 would be
  // cut to 0.12. It also makes the second call do nothing when Tab commits and the focus then
  // leaves.
  if (typed == shown_) return;
  const float value = Clamp(ParseUnitValue(unitKind_, typed));
  SetText(FormatFixed(value, 6), true, true);
}

UILayout UIFloatEdit::CalcSize(int width) { return {{0, 0}, {width, UnitsY(12, 8)}}; }

void UIFloatEdit::OnKeyDown(const platform::KeyEvent& event) {
  if (event.vk == platform::Vk::kTab || event.vk == platform::Vk::kReturn) {
    Commit();
    FocusNext(this, true);
    return;
  }
  Edit::OnKeyDown(event);
}

void UIFloatEdit::OnKillFocus() {
  Edit::OnKillFocus();
  Commit();
}

}  // namespace caldrix
