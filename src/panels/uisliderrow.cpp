/*
 * Provides the window, caption, layout and reporting shared by rows that pair a slider with a
 * value box. A derived constructor has to call AdoptBox and then MakeSlider, as Enable and
 * PlaceParts use both parts without a check.
 */
#include "panels/uisliderrow.h"

#include "foundation/log.h"
#include "panels/uislider.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UISliderRow::UISliderRow(UIControl* owner, int32_t propId, int32_t propType,
                         const std::string& caption, const char* what)
    : WndControl(propId, owner, propType) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating %s group window", what);
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
}

UISliderRow::~UISliderRow() {
  // The slider holds a plain pointer to the box, so it goes first; the window goes after all its
  // children.
  slider_.reset();
  box_.reset();
  caption_.reset();
  Destroy();
}

void UISliderRow::MakeSlider(float sliderMin, float sliderMax, int decimals, float sliderStep) {
  slider_ =
      std::make_unique<UISlider>(this, box_.get(), sliderMin, sliderMax, decimals, sliderStep);
}

void UISliderRow::ShowText(const std::string& text, bool final, bool notify) {
  // The row's text is updated even when it is empty or not reported, so it follows the last value
  // shown.
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UISliderRow::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  caption_->Enable(enable);
  box_->Enable(enable);
  slider_->Enable(enable);
}

void UISliderRow::PlaceParts(int width, int height, bool boxShown) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption_->Move({0, 0, captionWidth, height});
  int sliderWidth = width - captionWidth - (boxShown ? UnitsX(46, 4) : 0);
  // In a narrow row the slider keeps 30 pixels and the box gives way: if 10 were left for the
  // slider, the box would start 20 pixels further right and be 20 narrower, as its right edge
  // stays at the row's.
  if (sliderWidth <= 30) sliderWidth = 30;
  slider_->Move(platform::Rect::FromSize(captionWidth, 0, sliderWidth, height));
  if (boxShown) {
    const int x = captionWidth + sliderWidth + UnitsX(3, 4);
    box_->GetWnd()->Move({x, 0, width, height});
  }
}

void UISliderRow::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
