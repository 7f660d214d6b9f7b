/*
 * Shows a number as three check boxes and turns clicks back into a number. The window's text holds
 * the value: SetText sets the boxes from it, and a click gathers the boxes into a mask that goes
 * through SetText again, which stores and reports it. The owner's OnButton follows that report.
 */
#include "panels/uitricheck.h"

#include "objects/prop.h"

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "platform/canvas.h"
#include "ui/checkbox.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {
// The check state runs opposite to the mask bit: a set bit is state 0, a clear bit state 1.
constexpr int kBoxChecked = 0;
constexpr int kBoxClear = 1;
}  // namespace

UITriCheck::UITriCheck(UIControl* owner, int32_t propId, const std::string& value,
                       const std::string& caption, const std::array<std::string, 3>& boxCaptions)
    : WndControl(propId, owner, Prop::kTriCheck) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating UITriCheck window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  for (int k = 0; k < 3; ++k) {
    boxes_[k] = std::make_unique<Checkbox>();
    boxes_[k]->Create(this, {}, kFirstBoxId + k, boxCaptions[k]);
  }
  // SetText reads each box, so it has to come after the loop that makes them.
  SetText(value, true, false);
  Show(true);
}

UITriCheck::~UITriCheck() {
  for (auto& box : boxes_) box.reset();
  caption_.reset();
  Destroy();
}

void UITriCheck::SetText(const std::string& text, bool final, bool notify) {
  const int64_t n = text.empty() ? 0 : ParseCInteger(text);
  const std::string normalized = text.empty() ? std::string() : std::to_string(n);
  for (int k = 0; k < 3; ++k) {
    // 5 is binary 101, so boxes 0 and 2 are checked and box 1 is clear. Bits above 2 show in no
    // box but stay in the text.
    const int state = n > 0 && ((n >> k) & 1) ? kBoxChecked : kBoxClear;
    if (boxes_[k]->checkState == state) continue;
    boxes_[k]->checkState = state;
    boxes_[k]->Invalidate();
  }
  if (Text() != normalized) platform::Wnd::SetText(normalized);
  if (notify && owner) owner->ReportValue(propId, normalized, final);
}

void UITriCheck::Enable(bool enable) {
  caption_->Enable(enable);
  for (auto& box : boxes_) box->Enable(enable);
  if (enable) SetText(GetText(), true, false);
}

bool UITriCheck::IsEnabled() { return caption_->IsEnabled(); }

void UITriCheck::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(57, 4);
  caption_->Move({0, 0, captionWidth, height});
  // Integer division: 200 pixels give boxes of 66 and leave 2 unused at the right.
  const int boxWidth = (width - captionWidth) / 3;
  for (int k = 0; k < 3; ++k)
    boxes_[k]->Move(platform::Rect::FromSize(captionWidth + k * boxWidth, 0, boxWidth, height));
}

void UITriCheck::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UITriCheck::OnCommand(const platform::CommandEvent& event) {
  const int index = event.id - kFirstBoxId;
  if (index < 0 || index > 2) return platform::Wnd::OnCommand(event);
  // The mask starts from nothing, so a click drops higher bits: after "9", checking box 1 gives 1
  // + 2 = "3".
  int mask = 0;
  for (int k = 0; k < 3; ++k) {
    if (boxes_[k]->checkState == kBoxChecked) mask |= 1 << k;
  }
  SetText(std::to_string(mask), true, true);
  if (owner) owner->OnButton(propId);
}

}  // namespace caldrix
