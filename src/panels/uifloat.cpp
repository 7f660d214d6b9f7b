/*
 * Keeps a number box and a slider on one value. A text set from outside goes silently to both
 * parts and is then published once by ShowText; a change in the box arrives in ReportValue, goes
 * silently to the slider and is published from there. During construction the box reports before
 * the slider exists.
 */
#include "panels/uifloat.h"

#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/uifloatedit.h"
#include "panels/uislider.h"
#include "platform/editbox.h"
#include "ui/static.h"

namespace caldrix {

UIFloat::Limits UIFloat::ParseLimits(const std::string& limits) {
  Limits result;
  const std::vector<std::string> parts = Prop::ParseList(limits);
  // A list of the wrong length leaves minimum and maximum at 0, so the box then clamps each number
  // to 0.
  if (parts.size() != 7) return result;
  result.unitKind = static_cast<int>(ParseCInteger(parts[0]));
  result.decimals = static_cast<int>(ParseCInteger(parts[1]));
  result.minimum = static_cast<float>(ParseCDouble(parts[2]));
  result.maximum = static_cast<float>(ParseCDouble(parts[3]));
  result.sliderMin = static_cast<float>(ParseCDouble(parts[4]));
  result.sliderMax = static_cast<float>(ParseCDouble(parts[5]));
  result.caption = parts[6];
  return result;
}

UIFloat::UIFloat(UIControl* owner, int32_t propId, const std::string& value, const Limits& limits,
                 bool editShown, float sliderStep)
    : UISliderRow(owner, propId, Prop::kFloat, limits.caption, "float"), editShown_(editShown) {
  edit_ = AdoptBox(std::make_unique<UIFloatEdit>(this, limits.unitKind, limits.minimum,
                                                 limits.maximum, limits.decimals));
  // The report reaches a panel that is still building, which ignores it.
  edit_->SetText(value, true, true);
  AddTabStop(edit_);
  if (!editShown_) {
    edit_->hidden = true;
    edit_->Show(false);
  }
  MakeSlider(limits.sliderMin, limits.sliderMax, limits.decimals, sliderStep);
  platform::Wnd::SetText(value);
  Show(true);
}

std::string UIFloat::Caption() const { return caption_ ? caption_->Text() : std::string(); }

void UIFloat::SetCaption(const std::string& caption) {
  if (caption_ && caption_->Text() != caption) caption_->SetText(caption);
}

void UIFloat::SetText(const std::string& text, bool final, bool notify) {
  // With notify set, the box would come back through ReportValue and the same change would be
  // published twice.
  edit_->SetText(text, final, false);
  slider_->SetText(text, final, false);
  ShowText(text, final, notify);
}

void UIFloat::ReportValue(int32_t id, const std::string& text, bool final) {
  if (id != kInnerEditId) return;
  // slider_ is still null during the constructor's first SetText on the box. The text is already
  // clamped: an internal value of 12 with a maximum of 10 arrives as "10.000000".
  if (slider_) slider_->SetText(text, final, false);
  ShowText(text, final, true);
}

UILayout UIFloat::CalcSize(int width) {
  return {{0, 0}, {width, slider_->CalcSize(width).size.height}};
}

void UIFloat::OnSize(int width, int height) { PlaceParts(width, height, editShown_); }

void UIFloat::OnCommand(const platform::CommandEvent& event) {
  // The number box commits itself on losing the focus; nothing else comes here.
  if (event.id == kInnerEditId && event.code == platform::EditBox::kKillFocus) return;
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
