#pragma once

#include <string>
#include <string_view>

namespace caldrix {

// The rule of the small length dialogs for a typed length: read in the user's units (text
// that reads as nothing counts as 0), kept inside lo..hi inches (values are never refused,
// only clamped) and shown again with the unit kind and decimals of the field.
struct LengthRange {
  int unitKind;
  unsigned decimals;
  float minimum;
  float maximum;

  // The text to show for `typed`; `aboveMaximum` tells whether the typed value exceeded the
  // maximum.
  std::string Correct(std::string_view typed, bool* aboveMaximum = nullptr) const;
  std::string Format(float inches) const;
};

// A length text as the dialogs read one: normalised, then parsed in the user's units.
float ReadLengthText(std::string_view text);

}  // namespace caldrix
