/*
 * Lays out a caption, a value box and a browse button in one window, and holds the value twice: in
 * the box for display and as the window's own text. A click on the button goes to the owner, and a
 * new value comes back through SetText, which updates both copies. Derived rows reuse this through
 * the second constructor.
 */
#include "panels/uipath.h"

#include "foundation/log.h"
#include "platform/canvas.h"
#include "ui/button.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIPath::UIPath(UIControl* owner, int32_t propId, const std::string& value,
               const std::string& caption)
    : UIPath(owner, propId, value, caption, kType, Static::kPathEllipsis,
             "Error creating UIPath group window") {}

UIPath::UIPath(UIControl* owner, int32_t propId, const std::string& value,
               const std::string& caption, int32_t type, unsigned valueStyle, const char* failure)
    : WndControl(propId, owner, type) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId)) ReportFatalError("%s", failure);
  browse_ = std::make_unique<Button>();
  browse_->Create(this, {}, kBrowseId, "...");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  value_ = std::make_unique<Static>();
  value_->border = true;
  value_->Create(this, {}, 0, value, valueStyle);
  platform::Wnd::SetText(value);
  Show(true);
}

UIPath::~UIPath() {
  // The children are released while their parent window still exists; Destroy then ends the window
  // itself.
  browse_.reset();
  value_.reset();
  caption_.reset();
  Destroy();
}

void UIPath::SetText(const std::string& text, bool final, bool notify) {
  // Each copy is compared on its own, so an unchanged one is not set again. The report does not
  // depend on a change: with notify, the same non-empty text is reported again, while an empty one
  // is shown but not reported.
  if (value_->Text() != text) {
    value_->SetText(text);
    value_->Invalidate();
  }
  if (platform::Wnd::Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIPath::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  caption_->Enable(enable);
  value_->Enable(enable);
  browse_->Enable(enable);
}

UILayout UIPath::CalcSize(int width) { return {{0, 0}, {width, UIButtonHeight()}}; }

void UIPath::OnSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int captionWidth = UnitsX(15);
  const int buttonWidth = UnitsX(18, 4);
  caption_->Move({0, 0, captionWidth, height});
  // The box gets what is left after the caption and the button, less UnitsX(6, 4), which stays as
  // the gap before the button.
  value_->Move(platform::Rect::FromSize(captionWidth, 0,
                                        width - UnitsX(6, 4) - buttonWidth - captionWidth, height));
  browse_->Move(platform::Rect::FromSize(width - buttonWidth, 0, buttonWidth, height));
}

void UIPath::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIPath::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId) {
    // The row changes nothing here; its value stays until the owner calls SetText.
    if (owner && IsEnabled()) owner->OnButton(propId);
    return;
  }
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
