/*
 * Shows a disabled caption in place of a control and logs the property type the first time it is
 * met.
 */
#include "panels/uiplaceholder.h"

#include <set>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

void NoteMissingControl(int32_t propType) {
  static std::set<int32_t> logged;
  // insert().second is true only when the type was not yet in the set. The set is static, so the
  // warning comes once per type for the whole run, however many rows are made.
  if (logged.insert(propType).second)
    LogWarning("Property type %d has no control in this build: shown disabled", propType);
}

}  // namespace

UIPlaceholder::UIPlaceholder(UIControl* owner, int32_t propId, int32_t propType,
                             const std::string& caption)
    : WndControl(propId, owner, propType) {
  NoteMissingControl(propType);
  Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId);
  caption_ = std::make_unique<Static>();
  caption_->Create(this, {}, 0, caption);
  caption_->Enable(false);
  // The call names the base because this class's own Enable does nothing and would leave the
  // window enabled.
  platform::Wnd::Enable(false);
  Show(true);
}

UIPlaceholder::~UIPlaceholder() {
  caption_.reset();
  Destroy();
}

void UIPlaceholder::OnSize(int width, int height) {
  if (width > 0 && height > 0) caption_->Move({0, 0, width, height});
}

void UIPlaceholder::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
