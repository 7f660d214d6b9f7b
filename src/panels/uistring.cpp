/*
 * Joins a caption and a text field into one row and stands between the field and the panel. Text
 * set from outside goes down into the field without a report; text committed in the field comes up
 * through ReportValue and is passed on under the row's own property id. Both directions keep the
 * row's window text equal to the value.
 */
#include "panels/uistring.h"

#include "foundation/log.h"
#include "objects/prop.h"
#include "panels/uistringedit.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

UIString::UIString(UIControl* owner, int32_t propId, const std::string& value,
                   const std::string& caption)
    : WndControl(propId, owner, Prop::kString) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating string group window");
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  // The field reports a non-empty start value from its constructor, so ReportValue runs while
  // edit_ is still null and must not use it.
  edit_ = std::make_unique<UIStringEdit>(this, value);
  Show(true);
}

UIString::~UIString() {
  edit_.reset();
  caption_.reset();
  Destroy();
}

void UIString::SetText(const std::string& text, bool final, bool notify) {
  if (notify) return;
  edit_->SetText(text, final, false);
  if (Text() != text) platform::Wnd::SetText(text);
}

void UIString::ReportValue(int32_t id, const std::string& text, bool final) {
  if (id != kInnerEditId) return;
  if (Text() != text) platform::Wnd::SetText(text);
  // An emptied field arrives as a line feed, which passes this test, so clearing still reaches the
  // owner.
  if (owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIString::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  caption_->Enable(enable);
  edit_->Enable(enable);
}

void UIString::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  caption_->Move({0, 0, UnitsX(15), height});
  edit_->Move({UnitsX(15), 0, width, height});
}

void UIString::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
