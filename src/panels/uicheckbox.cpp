/*
 * Shows a yes, no or mixed value as a check box inside a group window. The window text holds the
 * raw value and the box holds the state worked out from it. A click arrives in OnCommand, which
 * turns the box's new state into text and passes it to SetText; that brings both into step and
 * reports to the owner. Toggle takes the same path.
 */
#include "panels/uicheckbox.h"

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "platform/canvas.h"
#include "ui/checkbox.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr int kChecked = 0;
constexpr int kClear = 1;
constexpr int kMixed = 2;

}  // namespace

UICheckbox::UICheckbox(UIControl* owner, int32_t propId, const std::string& value,
                       const std::string& caption)
    : WndControl(propId, owner, Prop::kCheck) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating checkbox window");
  uint32_t stringId = 0;
  const std::string shown = ResolveTextRef(caption, &stringId);
  box_ = std::make_unique<Checkbox>();
  box_->Create(this, {}, kBoxId, shown);
  const int64_t n = ParseCInteger(value);
  // Empty text and kMixedValue give mixed, a number above 0 checked, and 0 or less clear, so "5"
  // is checked. SetText follows the same rule and must be kept in step with it.
  box_->checkState = value.empty() || n == kMixedValue ? kMixed : n > 0 ? kChecked : kClear;
  platform::Wnd::SetText(value);
  if (stringId != 0) box_->SetToolTipById(static_cast<int>(stringId));
  Show(true);
}

UICheckbox::~UICheckbox() {
  // The box was created inside this window, so it goes before the group window is destroyed.
  box_.reset();
  Destroy();
}

void UICheckbox::Toggle() { SetText(box_->checkState == kClear ? "1" : "0", true, true); }

void UICheckbox::SetText(const std::string& text, bool final, bool notify) {
  const int64_t n = ParseCInteger(text);
  int state = kMixed;
  std::string normalized;
  if (!text.empty() && n != kMixedValue) {
    state = n > 0 ? kChecked : kClear;
    normalized = n > 0 ? "1" : "0";
  }
  if (box_->checkState != state) {
    box_->checkState = state;
    box_->Invalidate();
  }
  // The text is kept as given while the report is normalised: "5" stays "5" here but is reported
  // as "1".
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner) owner->ReportValue(propId, normalized, final);
}

void UICheckbox::Enable(bool enable) {
  box_->Enable(enable);
  // Notify is off, so enabling the row does not count as an edit.
  if (enable) SetText(GetText(), true, false);
}

bool UICheckbox::IsEnabled() { return box_->IsEnabled(); }

void UICheckbox::OnSize(int width, int height) {
  if (width > 0 && height > 0) box_->Move({0, 0, width, height});
}

void UICheckbox::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UICheckbox::OnCommand(const platform::CommandEvent& event) {
  if (event.id != kBoxId) return platform::Wnd::OnCommand(event);
  // The box has already changed its own state.
  SetText(box_->checkState == kChecked ? "1" : "0", true, true);
  if (owner) owner->OnButton(propId);
}

}  // namespace caldrix
