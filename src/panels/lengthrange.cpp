/*
 * Turns typed length text into inches and back into text: Correct reads through ReadLengthText,
 * clamps the number and passes it to Format.
 */
#include "panels/lengthrange.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"

namespace caldrix {

float ReadLengthText(std::string_view text) {
  std::string normalised(text);
  NormalizeNumberText(normalised);
  return ParseLength(normalised);
}

std::string LengthRange::Format(float inches) const {
  return FormatUnitValue(unitKind, inches, decimals);
}

std::string LengthRange::Correct(std::string_view typed, bool* aboveMaximum) const {
  const float value = ReadLengthText(typed);
  // Compared before clamping, since the clamped value can never exceed the maximum; a value equal
  // to it reports false.
  if (aboveMaximum) *aboveMaximum = value > maximum;
  return Format(std::clamp(value, minimum, maximum));
}

}  // namespace caldrix
