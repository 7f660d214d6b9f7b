/*
 * Edits an ARGB colour through a caption and a swatch. argb_ holds the value, while the swatch
 * keeps it with red and blue exchanged, so colours pass through SwapRedBlue in both directions. A
 * command from the swatch opens the dialog in OnPickColor, and the choice returns as decimal text
 * through SetText, which updates value and swatch before it reports.
 */
#include "panels/uicolor.h"

#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "platform/canvas.h"
#include "ui/colorwindow.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIColor::UIColor(UIControl* owner, int32_t propId, uint32_t colour, const std::string& caption)
    : WndControl(propId, owner, Prop::kColor), argb_(colour) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating color group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  swatch_ = std::make_unique<ColorWindow>();
  // The swatch and the colour dialog take red in the low byte; the value keeps ARGB order.
  swatch_->Create(this, {}, SwapRedBlue(colour), kSwatchId);
  Show(true);
}

UIColor::~UIColor() {
  swatch_.reset();
  caption_.reset();
  Destroy();
}

void UIColor::OnPickColor() {
  // The mask drops alpha: 0x80112233 goes to the dialog as 0x332211.
  const std::optional<uint32_t> chosen = AskSwatchColour(this, SwapRedBlue(argb_) & 0xFFFFFF);
  if (!chosen) return;
  // A choice of 0x332211 swaps back to 0x112233, gains alpha 255 and is sent as "4279312947".
  SetText(std::to_string(SwapRedBlue(*chosen) | 0xFF000000u), true, true);
}

void UIColor::SetText(const std::string& text, bool final, bool notify) {
  argb_ = static_cast<uint32_t>(ParseCInteger(text));
  swatch_->colour = SwapRedBlue(argb_);
  swatch_->Invalidate();
  if (notify && owner) owner->ReportValue(propId, text, final);
}

// Built from argb_ because SetText does not store its text in the window.
std::string UIColor::GetText() { return std::to_string(argb_); }

void UIColor::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  swatch_->Enable(enable);
  caption_->Enable(enable);
}

void UIColor::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  // Caption and swatch are each 15 units wide however wide the row is; the width is only tested
  // for zero.
  const int third = UnitsX(15);
  const int rowHeight = UnitsY(14, 8);
  caption_->Move({0, 0, third, rowHeight});
  swatch_->Move(platform::Rect::FromSize(third, 0, third, rowHeight));
}

void UIColor::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIColor::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kSwatchId) return OnPickColor();
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
