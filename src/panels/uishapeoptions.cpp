/*
 * Wraps a single button in a row window, fills the window with it, and passes the enabled state
 * through to it.
 */
#include "panels/uishapeoptions.h"

#include "objects/prop.h"

#include "foundation/log.h"
#include "panels/shapeoptionsbutton.h"

namespace caldrix {

UIShapeOptions::UIShapeOptions(UIControl* owner, int32_t propId)
    : WndControl(propId, owner, Prop::kShapeOptions) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating shapeopts group window");
  button_ = std::make_unique<ShapeOptionsButton>();
  // The button carries the property id, while the host window was created with id 0.
  button_->Create(this, {}, propId);
  Show(true);
}

UIShapeOptions::~UIShapeOptions() {
  button_.reset();
  Destroy();
}

// Only the button is switched, and IsEnabled asks the button too, so the two agree.
void UIShapeOptions::Enable(bool enable) { button_->EnableButton(enable); }

bool UIShapeOptions::IsEnabled() { return button_->IsEnabled(); }

void UIShapeOptions::OnSize(int width, int height) {
  if (width > 0 && height > 0) button_->Move({0, 0, width, height});
}

}  // namespace caldrix
