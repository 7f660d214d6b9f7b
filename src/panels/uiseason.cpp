/*
 * Translates between pressed toggles and a decimal bit mask. A click builds the new mask and sends
 * it through SetText, which sets the toggles from it and publishes it.
 */
#include "panels/uiseason.h"

#include "objects/prop.h"

#include "foundation/text/numbertext.h"

namespace caldrix {

UISeason::UISeason(UIControl* owner, int32_t propId, const std::string& value,
                   const std::string& limits, bool oneOnly)
    // One pixel more between the toggles than the other rows have.
    : UIToggleRow(owner, propId, Prop::kSeason, limits, {47, 48, 49, 50}, UnitsX(17, 4) + 1,
                  "Error creating Season window"),
      oneOnly_(oneOnly) {
  SetText(value, true, false);
}

void UISeason::OnToggle(int index) {
  // A click on toggle 2 gives 1 << 2, so "4"; SetText then releases the other toggles, as their
  // bits are 0.
  if (oneOnly_) return SetText(std::to_string(1u << index), true, true);
  unsigned mask = 0;
  for (int i = 0; i < toggleCount(); ++i) {
    // Toggles 0 and 2 pressed give 1 | 4, so "5".
    if (IsPressed(i)) mask |= 1u << i;
  }
  SetText(std::to_string(mask), true, true);
}

void UISeason::SetText(const std::string& text, bool final, bool notify) {
  const auto mask = static_cast<unsigned>(ParseCInteger(text));
  for (int i = 0; i < toggleCount(); ++i) SetPressed(i, (mask >> i) & 1u);
  // The parsed number is published rather than the given text, so the value takes one plain
  // decimal form.
  Publish(std::to_string(mask), final, notify);
}

}  // namespace caldrix
