#include "ui/uifont.h"

#include <optional>

namespace caldrix {
namespace {

struct UIFontState {
  std::optional<platform::Font> font;
  platform::Size units;
};

UIFontState& State() {
  static UIFontState state;
  return state;
}

const platform::Size& Units() {
  UIFontState& state = State();
  if (state.units.height == 0) state.units = platform::MeasureDialogUnits(UIFont());
  return state.units;
}

}  // namespace

const platform::Font& UIFont() {
  UIFontState& state = State();
  if (!state.font) state.font = platform::Font::FromPointSize("Segoe UI", 90);
  return *state.font;
}

int UIUnitX() { return Units().width; }
int UIUnitY() { return Units().height; }

void ResetUIFont() { State() = UIFontState(); }

}  // namespace caldrix
