/*
 * Maps slider positions to values with value = position * scale_ + offset_, and back when a text
 * is set. Moves by the user are written into the partner, which does the reporting.
 */
#include "panels/uislider.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "ui/uimetrics.h"

namespace caldrix {

float ReadValueNumber(const std::string& text) { return ParseUnitValue(kUnitNumber, text); }

UISlider::UISlider(UIControl* owner, UIControl* partner, float sliderMin, float sliderMax,
                   int decimals, float step)
    : UIControl(kInnerSliderId, owner, kInnerType),
      partner_(partner),
      scale_((sliderMax - sliderMin) / 100.0f),
      offset_(sliderMin),
      decimals_(decimals) {
  // Equal limits would give a scale of 0 and a division by zero below. For limits 0 to 50 the
  // scale is 0.5, so value 20 sits at position 40, and a step of 0 becomes about 2 positions, one
  // value unit.
  if (std::fabs(scale_) < 1e-5f) scale_ = 1.0f;
  Create(owner ? owner->GetWnd() : nullptr, {}, kInnerSliderId, false);
  this->step = step != 0 ? step : 1.0f / scale_ + 1e-5f;
  const std::string text = partner_ ? partner_->GetText() : std::string();
  SetPos(((text.empty() ? 0.0f : ReadValueNumber(text)) - offset_) / scale_);
}

void UISlider::SetText(const std::string& text, bool /*final*/, bool /*notify*/) {
  // An empty text goes to position 0, the minimum, whereas the constructor reads an empty partner
  // text as the value 0.
  SetPos(text.empty() ? 0.0f : (ReadValueNumber(text) - offset_) / scale_);
}

UILayout UISlider::CalcSize(int width) {
  int height = UiMetric(20);
  if (partner_ && !partner_->hidden)
    height = std::max(height, partner_->CalcSize(width).size.height);
  return {{0, 0}, {width, height}};
}

void UISlider::OnPosChanged(float position, bool stillDragging) {
  const std::string text = FormatUnitValue(kUnitNumber, position * scale_ + offset_,
                                           static_cast<unsigned>(std::max(decimals_, 0)));
  if (partner_) {
    if (stillDragging) {
      const std::string current = partner_->GetText();
      const float shown = current.empty() ? 0.0f : ReadValueNumber(current);
      // Many drag positions round to the same text, so the partner is written only when the number
      // differs from the one it shows. The release below skips this test, so that a final report
      // is made even if the last drag step already set the value.
      if (current.empty() || std::fabs(shown - ReadValueNumber(text)) >= 1e-5f)
        partner_->SetText(text, false, true);
    } else {
      partner_->SetText(text, true, true);
    }
    if (!partner_->hidden) partner_->TakeFocus();
  }
}

}  // namespace caldrix
