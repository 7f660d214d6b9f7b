/*
 * Makes the interface fonts and text units on first use and keeps them in one shared state until
 * ResetUIFont empties it.
 */
#include "ui/uifont.h"

#include <optional>

#include "ui/dpiscale.h"

namespace caldrix {
namespace {

struct UIFontState {
  std::optional<platform::Font> font;
  platform::Size units;
  std::optional<platform::Font> small;
};

UIFontState& State() {
  static UIFontState state;
  return state;
}

const platform::Size& Units() {
  UIFontState& state = State();
  // A height of 0 means not measured yet, so a measurement that gives 0 is tried again at the next
  // call.
  if (state.units.height == 0) state.units = platform::MeasureDialogUnits(UIFont());
  return state.units;
}

}  // namespace

const platform::Font& UIFont() {
  UIFontState& state = State();
  if (!state.font) state.font = platform::Font::FromPointSize("Segoe UI", 90);
  return *state.font;
}

const platform::Font& UISmallFont() {
  UIFontState& state = State();
  if (!state.small) {
    platform::FontDesc desc;
    desc.face = "Segoe UI";
    desc.pixelHeight = DpiScale(11);
    desc.weight = 400;
    state.small = platform::Font(desc);
  }
  return *state.small;
}

int UISmallFontHeight() { return UISmallFont().Height(); }

int UIUnitX() { return Units().width; }
int UIUnitY() { return Units().height; }

// References from UIFont and UISmallFont must not be kept across this call, which destroys the
// fonts.
void ResetUIFont() { State() = UIFontState(); }

}  // namespace caldrix
