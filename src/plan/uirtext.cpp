#include "plan/uirtext.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "panels/uitext.h"
#include "plan/richtext.h"
#include "plan/rtextdlg.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// The one-line preview: a left press on it asks the row to edit, as the button does.
class RichPreviewLabel final : public Static {
 protected:
  void OnMouse(const platform::MouseEvent& event) override {
    if (event.action != platform::MouseAction::kDown ||
        event.button != platform::MouseButton::kLeft)
      return;
    if (platform::Wnd* parent = Parent()) parent->SendCommand(id(), 0, this);
  }
};

}  // namespace

UIRText::UIRText(UIControl* owner, int32_t propId, const std::string& value,
                 const std::string& caption, bool allowAlignment, bool allowEmpty)
    : UIControl(propId, owner, kType), allowAlignment_(allowAlignment), allowEmpty_(allowEmpty) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating rtext group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  preview_ = std::make_unique<RichPreviewLabel>();
  preview_->border = true;
  preview_->Create(this, {}, kPreviewId, "", Static::kEndEllipsis);
  edit_ = std::make_unique<Button>();
  edit_->Create(this, {}, kEditId, "...");
  Show(true);
  SetText(value, true, true);
}

UIRText::~UIRText() {
  edit_.reset();
  preview_.reset();
  caption_.reset();
  Destroy();
}

bool UIRText::OnEdit() {
  RTextDlg dialog(value_, allowAlignment_, allowEmpty_);
  if (dialog.DoModal() != platform::kIdOk) return false;
  SetText(dialog.text, true, true);
  return true;
}

void UIRText::SetText(const std::string& text, bool final, bool notify) {
  value_ = text;
  RichText rich;
  rich.LoadFromHex(text);
  const std::string line = UIText::PreviewLine(rich.GetPlainText());
  const bool changed = line != preview_->Text();
  preview_->SetText(line);
  if (notify && owner) owner->ReportValue(propId, text, final);
  if (changed) preview_->Invalidate();
}

void UIRText::Enable(bool enable) {
  caption_->Enable(enable);
  preview_->Enable(enable);
  edit_->Enable(enable);
}

bool UIRText::IsEnabled() { return preview_->IsEnabled(); }

UILayout UIRText::CalcSize(int width) { return {{0, 0}, {width, UnitsY(14, 8)}}; }

void UIRText::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int captionWidth = UnitsX(15);
  const int gap = UnitsX(3, 4);
  const int buttonWidth = UnitsX(18, 4);
  const int previewWidth = std::max(width - gap - buttonWidth - captionWidth, 10);
  caption_->Move({0, 0, captionWidth, height});
  preview_->Move(platform::Rect::FromSize(captionWidth, 0, previewWidth, height));
  edit_->Move(platform::Rect::FromSize(captionWidth + gap + previewWidth, 0, buttonWidth, height));
}

void UIRText::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIRText::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId || event.id == kPreviewId) {
    if (IsEnabled()) OnEdit();
    return;
  }
  platform::Wnd::OnCommand(event);
}

void AttachRichTextRow() {
  SetPropControlMaker(UIRText::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    // A selection whose texts differ shows an empty row.
    const std::string value = prop.value == Prop::kNoSelText ? std::string() : prop.value;
    return new UIRText(owner, prop.id, value, prop.limits, ParseCInteger(prop.unit) > 0,
                       ParseCInteger(prop.extra) > 0);
  });
}

void DetachRichTextRow() { SetPropControlMaker(UIRText::kType, {}); }

}  // namespace caldrix
