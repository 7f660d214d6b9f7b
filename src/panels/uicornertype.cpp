/*
 * Ties three toggles to the values 1 to 3, with the constructor and OnToggle both going through
 * SetText.
 */
#include "panels/uicornertype.h"

#include "objects/prop.h"

namespace caldrix {

UICornerType::UICornerType(UIControl* owner, int32_t propId, const std::string& value,
                           const std::string& limits)
    : UIToggleRow(owner, propId, Prop::kCornerType, limits, {42, 43, 44}, UnitsX(17, 4),
                  "Error creating CornerType window") {
  SetText(value, true, false);
}

// Indexes start at 0, so the last toggle, index 2, sends "3".
void UICornerType::OnToggle(int index) { SetText(std::to_string(index + 1), true, true); }

void UICornerType::SetText(const std::string& text, bool final, bool notify) {
  Publish(PressOne(text, 1), final, notify);
}

}  // namespace caldrix
