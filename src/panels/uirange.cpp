#include "panels/uirange.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/uirangeedit.h"
#include "panels/uislider.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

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
    : WndControl(propId, owner, Prop::kRange) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating uirange group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, limits.caption);
  edit_ =
      std::make_unique<UIRangeEdit>(this, value, limits.unitKind, limits.decimals, limits.caption);
  slider_ = std::make_unique<UISlider>(this, edit_.get(), limits.sliderMin, limits.sliderMax,
                                       limits.decimals, 0.0f);
  platform::Wnd::SetText(value);
  RefreshSlider(true);
  Show(true);
}

UIRange::~UIRange() {
  slider_.reset();
  edit_.reset();
  caption_.reset();
  Destroy();
}

void UIRange::RefreshSlider(bool final) {
  slider_->SetText(FormatFixed(edit_->range.Evaluate(0.0f, false, true), 6), final, false);
}

void UIRange::SetText(const std::string& text, bool final, bool notify) {
  edit_->SetText(text, final, false);
  RefreshSlider(final);
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIRange::ReportValue(int32_t id, const std::string& text, bool final) {
  if (id != kInnerEditId) return;
  RefreshSlider(final);
  if (Text() != text) platform::Wnd::SetText(text);
  if (owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIRange::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  caption_->Enable(enable);
  edit_->Enable(enable);
  slider_->Enable(enable);
}

UILayout UIRange::CalcSize(int width) {
  return {
      {0, 0},
      {width, std::max(slider_->CalcSize(width).size.height, edit_->CalcSize(width).size.height)}};
}

void UIRange::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption_->Move({0, 0, captionWidth, height});
  int sliderWidth = width - UnitsX(46, 4) - captionWidth;
  if (sliderWidth <= 30) sliderWidth = 30;
  slider_->Move(platform::Rect::FromSize(captionWidth, 0, sliderWidth, height));
  const int x = captionWidth + sliderWidth + UnitsX(3, 4);
  edit_->Move({x, 0, width, height});
}

void UIRange::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
