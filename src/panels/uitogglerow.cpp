/*
 * Builds and lays out the shared part of a row of icon toggles and leaves the meaning of the value
 * to the derived class. A click arrives as a command, goes to OnToggle for the new value and then
 * to the owner. The value is kept as the group window's text: Publish writes it, and Enable reads
 * it back to draw the pressed states again.
 */
#include "panels/uitogglerow.h"

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/toggle.h"
#include "ui/uitheme.h"

namespace caldrix {

UIToggleRow::UIToggleRow(UIControl* owner, int32_t propId, int32_t propType,
                         const std::string& limits, const std::vector<int>& icons, int step,
                         const char* failure)
    : WndControl(propId, owner, propType), step_(step) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId)) ReportFatalError("%s", failure);
  // Part 0 is the caption and part i + 1 the tip of toggle i, so a list that is too short leaves
  // the last toggles without tips.
  const std::vector<std::string> parts = Prop::ParseList(limits);
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, parts.empty() ? std::string() : parts.front());
  for (size_t i = 0; i < icons.size(); ++i) {
    const std::string tip = i + 1 < parts.size() ? parts[i + 1] : std::string();
    auto toggle = std::make_unique<Toggle>(false, true);
    toggle->Create(this, {}, kFirstToggleId + static_cast<int>(i), tip, 0);
    toggle->iconIndex = icons[i];
    toggle->downIconIndex = -1;
    if (!tip.empty()) toggle->toolTip.Set({}, tip, 0);
    toggles_.push_back(std::move(toggle));
  }
  Show(true);
}

// The toggles and the caption were created with this window as parent, so they go before the
// window itself.
UIToggleRow::~UIToggleRow() {
  toggles_.clear();
  caption_.reset();
  Destroy();
}

bool UIToggleRow::IsPressed(int index) const { return toggles_[index]->down; }

void UIToggleRow::SetPressed(int index, bool pressed) {
  Toggle& toggle = *toggles_[index];
  if (toggle.down == pressed) return;
  toggle.down = pressed;
  toggle.Invalidate();
}

std::string UIToggleRow::PressOne(const std::string& text, int first) {
  const bool none = text.empty();
  const int64_t n = none ? 0 : ParseCInteger(text);
  // With `first` 1 the text "3" presses toggle 2 and releases the others; "9" in a row of four
  // gives index 8, which matches none.
  for (int i = 0; i < toggleCount(); ++i) SetPressed(i, !none && n - first == i);
  return none ? std::string() : std::to_string(n);
}

void UIToggleRow::Publish(const std::string& text, bool final, bool notify) {
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner) owner->ReportValue(propId, text, final);
}

void UIToggleRow::Enable(bool enable) {
  caption_->Enable(enable);
  for (auto& toggle : toggles_) toggle->Enable(enable);
  // The row's own SetText (the window has one of the same name).
  if (enable) static_cast<UIControl*>(this)->SetText(GetText(), true, false);
}

bool UIToggleRow::IsEnabled() { return caption_->IsEnabled(); }

UILayout UIToggleRow::CalcSize(int width) { return {{0, 0}, {width, UIButtonHeight()}}; }

void UIToggleRow::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int top = RowTop();
  const int rowHeight = UIButtonHeight();
  const int captionWidth = UnitsX(15);
  caption_->Move(platform::Rect::FromSize(0, top, captionWidth, rowHeight));
  for (size_t i = 0; i < toggles_.size(); ++i) {
    // With a step of 30, toggle 2 starts 60 pixels after the caption's right edge.
    toggles_[i]->Move(platform::Rect::FromSize(captionWidth + static_cast<int>(i) * step_, top,
                                               UnitsX(4), rowHeight));
  }
}

void UIToggleRow::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIToggleRow::OnCommand(const platform::CommandEvent& event) {
  // Id 1002 is toggle 2; an id outside the row goes on to the base window.
  const int index = event.id - kFirstToggleId;
  if (index < 0 || index >= toggleCount()) return platform::Wnd::OnCommand(event);
  // The row handles the click first, so the owner's OnButton runs after the new value has been
  // dealt with.
  OnToggle(index);
  if (owner) owner->OnButton(propId);
}

}  // namespace caldrix
