/*
 * Holds the text being typed and tells the owner only when it is committed. last_ keeps the last
 * text set or reported, and Commit compares the field with it, so leaving an unchanged field
 * reports nothing. Setting an empty text clears both without a report.
 */
#include "panels/uistringedit.h"

#include "platform/input.h"

namespace caldrix {

UIStringEdit::UIStringEdit(UIControl* owner, const std::string& text)
    : UIControl(kInnerEditId, owner, kInnerType) {
  Edit::Create(owner ? owner->GetWnd() : nullptr, platform::Rect::FromSize(0, 0, 0, UnitsY(12, 8)),
               kInnerEditId, "", kTabStop | kWantTabEnter);
  AddTabStop(this);
  // The panel ignores a report of the value it already holds.
  if (!text.empty()) SetText(text, true, true);
}

void UIStringEdit::SetText(const std::string& text, bool final, bool notify) {
  if (text.empty()) {
    last_.clear();
    if (!Text().empty()) platform::Wnd::SetText("");
    return;
  }
  last_ = text;
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner) owner->ReportValue(propId, text, final);
}

void UIStringEdit::Commit() {
  std::string text = Text();
  if (text == last_) return;
  // SetText would drop an empty text unreported; with last_ "abc" and the field cleared, the owner
  // gets a line feed.
  if (text.empty()) text = "\n";
  SetText(text, true, true);
}

void UIStringEdit::OnKeyDown(const platform::KeyEvent& event) {
  if (event.vk == platform::Vk::kTab || event.vk == platform::Vk::kReturn) {
    Commit();
    // Moving the focus away brings OnKillFocus and a second Commit, which for a non-empty text
    // finds it equal to last_ and stops.
    FocusNext(this, true);
  }
  Edit::OnKeyDown(event);
}

void UIStringEdit::OnKillFocus() {
  Edit::OnKillFocus();
  Commit();
}

}  // namespace caldrix
