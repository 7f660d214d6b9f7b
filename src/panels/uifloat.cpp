#include "panels/uifloat.h"

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/uifloatedit.h"
#include "panels/uislider.h"
#include "platform/canvas.h"
#include "platform/editbox.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIFloat::Limits UIFloat::ParseLimits(const std::string& limits) {
  Limits result;
  const std::vector<std::string> parts = Prop::ParseList(limits);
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
    : WndControl(propId, owner, Prop::kFloat), editShown_(editShown) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating float group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, limits.caption);
  edit_ = std::make_unique<UIFloatEdit>(this, limits.unitKind, limits.minimum, limits.maximum,
                                        limits.decimals);
  // The report reaches a panel that is still building, which ignores it.
  edit_->SetText(value, true, true);
  AddTabStop(edit_.get());
  if (!editShown_) {
    edit_->hidden = true;
    edit_->Show(false);
  }
  slider_ = std::make_unique<UISlider>(this, edit_.get(), limits.sliderMin, limits.sliderMax,
                                       limits.decimals, sliderStep);
  platform::Wnd::SetText(value);
  Show(true);
}

UIFloat::~UIFloat() {
  slider_.reset();
  edit_.reset();
  caption_.reset();
  Destroy();
}

std::string UIFloat::Caption() const { return caption_ ? caption_->Text() : std::string(); }

void UIFloat::SetCaption(const std::string& caption) {
  if (caption_ && caption_->Text() != caption) caption_->SetText(caption);
}

void UIFloat::SetText(const std::string& text, bool final, bool notify) {
  edit_->SetText(text, final, false);
  slider_->SetText(text, final, false);
  if (Text() != text) platform::Wnd::SetText(text);
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIFloat::ReportValue(int32_t id, const std::string& text, bool final) {
  if (id != kInnerEditId) return;
  if (slider_) slider_->SetText(text, final, false);
  if (Text() != text) platform::Wnd::SetText(text);
  if (owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIFloat::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  caption_->Enable(enable);
  edit_->Enable(enable);
  slider_->Enable(enable);
}

UILayout UIFloat::CalcSize(int width) {
  return {{0, 0}, {width, slider_->CalcSize(width).size.height}};
}

void UIFloat::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int captionWidth = UnitsX(15);
  caption_->Move({0, 0, captionWidth, height});
  int sliderWidth = width - captionWidth - (editShown_ ? UnitsX(46, 4) : 0);
  if (sliderWidth <= 30) sliderWidth = 30;
  slider_->Move(platform::Rect::FromSize(captionWidth, 0, sliderWidth, height));
  if (editShown_) {
    const int x = captionWidth + sliderWidth + UnitsX(3, 4);
    edit_->Move({x, 0, width, height});
  }
}

void UIFloat::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void UIFloat::OnCommand(const platform::CommandEvent& event) {
  // The number box commits itself on losing the focus; nothing else comes here.
  if (event.id == kInnerEditId && event.code == platform::EditBox::kKillFocus) return;
  platform::Wnd::OnCommand(event);
}

}  // namespace caldrix
