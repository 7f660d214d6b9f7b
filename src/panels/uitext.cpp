/*
 * Keeps a possibly long text in value_ and shows only a one-line extract of it. A press on the
 * extract or on the button reaches OnCommand with that child's id, and OnEdit then runs the modal
 * dialog; on OK its text goes through SetText like a value set from outside. SetText is the one
 * place here that changes value_, and it updates the preview with it.
 */
#include "panels/uitext.h"

#include <algorithm>

#include "foundation/log.h"
#include "persist/textcodec.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/static.h"
#include "ui/textdlg.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// The one-line preview: a left press on it asks the row to edit, as the button does.
class PreviewLabel final : public Static {
 protected:
  void OnMouse(const platform::MouseEvent& event) override {
    if (event.action != platform::MouseAction::kDown ||
        event.button != platform::MouseButton::kLeft)
      return;
    if (platform::Wnd* parent = Parent()) parent->SendCommand(id(), 0, this);
  }
};

}  // namespace

UIText::UIText(UIControl* owner, int32_t propId, const std::string& value,
               const std::string& caption)
    : UIText(owner, propId, caption, kType) {
  SetText(value, true, true);
}

// Leaves value_ empty and reports nothing. A virtual call made here would still reach UIText's
// SetText, not a derived class's, so setting the first value is left to the constructor that calls
// this one.
UIText::UIText(UIControl* owner, int32_t propId, const std::string& caption, int32_t propType)
    : WndControl(propId, owner, propType) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating text group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  preview_ = std::make_unique<PreviewLabel>();
  preview_->border = true;
  preview_->Create(this, {}, kPreviewId, "", Static::kEndEllipsis);
  edit_ = std::make_unique<Button>();
  edit_->Create(this, {}, kEditId, "...");
  Show(true);
}

UIText::~UIText() {
  edit_.reset();
  preview_.reset();
  caption_.reset();
  Destroy();
}

std::string UIText::PreviewLine(const std::string& text) {
  // Never half a character.
  std::string line = text.substr(0, detail::Utf8PrefixForUtf16Units(text, kPreviewLimit));
  // The cut to the limit comes first, so a line feed past it adds no dots. "Line one\r\nLine two"
  // has its feed at 9 and the return at 8, giving "Line one..."; a text that starts with a feed
  // gives just "...".
  if (const size_t feed = line.find('\n'); feed != std::string::npos) {
    // A line typed in the dialog may end in a carriage return too.
    const size_t end = feed > 0 && line[feed - 1] == '\r' ? feed - 1 : feed;
    line = line.substr(0, end) + "...";
  }
  return line;
}

bool UIText::OnEdit() {
  TextDlg dialog(value_);
  if (dialog.DoModal() != platform::kIdOk) return false;
  SetText(dialog.text, true, true);
  return true;
}

void UIText::SetText(const std::string& text, bool final, bool notify) {
  const bool changed = text != value_;
  value_ = text;
  preview_->SetText(PreviewLine(value_));
  if (notify && owner) owner->ReportValue(propId, text, final);
  if (changed) Invalidate();
}

// The row's own window is left alone; the preview's state stands for the whole row in IsEnabled.
void UIText::Enable(bool enable) {
  caption_->Enable(enable);
  preview_->Enable(enable);
  edit_->Enable(enable);
}

bool UIText::IsEnabled() { return preview_->IsEnabled(); }

UILayout UIText::CalcSize(int width) { return {{0, 0}, {width, UnitsY(14, 8)}}; }

void UIText::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int captionWidth = UnitsX(15);
  const int gap = UnitsX(3, 4);
  const int buttonWidth = UnitsX(18, 4);
  // The preview takes what is left: width 300 with a caption of 60, a gap of 3 and a button of 18
  // leaves 219, and the button starts at 282.
  const int previewWidth = std::max(width - gap - buttonWidth - captionWidth, 10);
  caption_->Move({0, 0, captionWidth, height});
  preview_->Move(platform::Rect::FromSize(captionWidth, 0, previewWidth, height));
  edit_->Move(platform::Rect::FromSize(captionWidth + gap + previewWidth, 0, buttonWidth, height));
}

void UIText::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIText::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId || event.id == kPreviewId) {
    if (IsEnabled()) OnEdit();
    return;
  }
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
