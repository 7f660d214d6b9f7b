/*
 * Turns a press on one of three toggles into the text of its index, and a text back into a pressed
 * toggle. Both ways run through SetText, so they take the same path to Publish.
 */
#include "panels/uitextalign.h"

#include "objects/prop.h"

namespace caldrix {

UITextAlign::UITextAlign(UIControl* owner, int32_t propId, const std::string& value,
                         const std::string& limits)
    : UIToggleRow(owner, propId, Prop::kTextAlign, limits, {72, 73, 74}, UnitsX(17, 4),
                  "Error creating TextAlign window") {
  SetPressed(0, true);
  SetText(value, true, false);
}

void UITextAlign::OnToggle(int index) { SetText(std::to_string(index), true, true); }

void UITextAlign::SetText(const std::string& text, bool final, bool notify) {
  Publish(PressOne(text, 0), final, notify);
}

}  // namespace caldrix
