/*
 * Joins a slider and a range strip so that both show one value. A slider move is written into the
 * strip, the strip reports to this row, and the row realigns the slider and reports to its owner.
 * A text set from outside goes down to the strip first, since the slider's position is computed
 * from the strip's range.
 */
#include "panels/uirange.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/uirangeedit.h"
#include "panels/uislider.h"

namespace caldrix {

// For example, "1,2,0,50,Height" gives unit kind 1, two decimals, a slider from 0 to 50 and the
// caption "Height".
UIRange::Limits UIRange::ParseLimits(const std::string& limits) {
  Limits result;
  const std::vector<std::string> parts = Prop::ParseList(limits);
  if (parts.size() != 5) return result;
  result.unitKind = static_cast<int>(ParseCInteger(parts[0]));
  result.decimals = static_cast<int>(ParseCInteger(parts[1]));
  result.sliderMin = static_cast<float>(ParseCDouble(parts[2]));
  result.sliderMax = static_cast<float>(ParseCDouble(parts[3]));
  result.caption = parts[4];
  return result;
}

UIRange::UIRange(UIControl* owner, int32_t propId, const std::string& value, const Limits& limits)
    : UISliderRow(owner, propId, Prop::kRange, limits.caption, "uirange") {
  // The strip must be adopted before MakeSlider, which hands the adopted box to the slider as its
  // partner.
  edit_ = AdoptBox(
      std::make_unique<UIRangeEdit>(this, value, limits.unitKind, limits.decimals, limits.caption));
  MakeSlider(limits.sliderMin, limits.sliderMax, limits.decimals, 0.0f);
  platform::Wnd::SetText(value);
  RefreshSlider(true);
  Show(true);
}

void UIRange::RefreshSlider(bool final) {
  // The slider's SetText never reports, so this cannot loop back into ReportValue.
  slider_->SetText(FormatFixed(edit_->range.Evaluate(0.0f, false, true), 6), final, false);
}

void UIRange::SetText(const std::string& text, bool final, bool notify) {
  // The strip is set without notify; otherwise it would call this row's ReportValue and the owner
  // would hear of one change twice.
  edit_->SetText(text, final, false);
  RefreshSlider(final);
  ShowText(text, final, notify);
}

void UIRange::ReportValue(int32_t id, const std::string& text, bool final) {
  if (id != kInnerEditId) return;
  RefreshSlider(final);
  ShowText(text, final, true);
}

UILayout UIRange::CalcSize(int width) {
  return {
      {0, 0},
      {width, std::max(slider_->CalcSize(width).size.height, edit_->CalcSize(width).size.height)}};
}

void UIRange::OnSize(int width, int height) { PlaceParts(width, height, true); }

}  // namespace caldrix
