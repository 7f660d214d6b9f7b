/*
 * Shows a fixed text in a property panel, with an optional caption in the column to its left. The
 * constructor makes the row's window first and the labels inside it; later text changes go to the
 * text label and are mirrored in the row's own window text. Nothing here calls the owner, whatever
 * the notify argument says.
 */
#include "panels/uistatic.h"

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {
constexpr const char* kItalicCaption = "(italic)";
}

UIStatic::UIStatic(UIControl* owner, int32_t propId, const std::string& value,
                   const std::string& caption)
    : WndControl(propId, owner, 2) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating UIStatic group window");
  if (!caption.empty() && caption != kItalicCaption) {
    caption_ = std::make_unique<Static>();
    caption_->Create(this, {}, 0, caption);
  }
  text_ = std::make_unique<Static>();
  text_->Create(this, {}, 0, value);
  if (caption == kItalicCaption) {
    platform::FontDesc desc = platform::Font::FromPointSize("Segoe UI", 90).desc();
    desc.italic = true;
    text_->SetFont(platform::Font(desc));
  }
  platform::Wnd::SetText(value);
  Show(true);
}

UIStatic::~UIStatic() {
  text_.reset();
  caption_.reset();
  Destroy();
}

void UIStatic::SetText(const std::string& text, bool /*final*/, bool /*notify*/) {
  if (text_->Text() != text) text_->SetText(text);
  if (Text() != text) platform::Wnd::SetText(text);
}

void UIStatic::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  if (caption_) caption_->Enable(enable);
  text_->Enable(enable);
}

UILayout UIStatic::CalcSize(int width) { return {{0, 0}, {width, UnitsY(12, 8)}}; }

void UIStatic::OnSize(int width, int height) {
  // The row is created with an empty rectangle before the labels exist; skipping empty sizes keeps
  // such a size from reaching a null text_.
  if (width == 0 || height == 0) return;
  if (caption_) caption_->Move({0, 0, UnitsX(15), UnitsY(12, 8)});
  // The third and fourth numbers are the right and bottom edges, not a size.
  text_->Move({UnitsX(15), 0, width, height});
}

void UIStatic::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
