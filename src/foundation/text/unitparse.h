#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/text/unitformat.h"

// Typed text back to internal values (inches, inches per second, degrees): "5", "5 ft 6 in",
// "5-6", "1 1/2", "150 cm", "30 mph", "45", "12%", "1:2", feet and inch marks. Nothing here
// reports an error: a text no grammar accepts reads as 0, and callers that must tell 0 from
// garbage look at the text themselves.

namespace caldrix {

// A read position in a text. A parser that fails leaves it where it was; one that succeeds
// moves it past everything it consumed.
struct ParseCursor {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
};

// The internal value of `text` typed into a field of `kind`. 0 when nothing can be read and
// for the kinds without a reader (11 to 17, invalid kinds). The result is always finite:
// infinite readings (a number of thousands of digits, "inf") become the largest float of
// their sign, and not-a-number becomes 0.
float ParseUnitValue(int kind, std::string_view text,
                     const UnitSettings& settings = GetUnitSettings());

// Prepares typed text for the readers: leading spaces and tabs go, the user locale's decimal
// separator and every "," become ".", the locale's native digits become ASCII digits, and only
// the last "." survives. The points before it must be thousands separators (a digit before,
// groups of three digits after: "1,234.5", "1.234,5"); otherwise ("0.5.5") the text is no
// number and becomes empty, which every reader takes as 0.
void NormalizeNumberText(std::string& text);

// Inches (inches per second for speed texts) of a normalised text; the unit system of
// `settings` decides how a bare number reads. 0 when nothing can be read.
float ParseLength(std::string_view text, const UnitSettings& settings = GetUnitSettings());

bool ParseImperialValue(ParseCursor& cursor, float& out);
bool ParseFeetPart(ParseCursor& cursor, float& out);
bool ParseInchesPart(ParseCursor& cursor, float& out);
bool ParseMetricValue(ParseCursor& cursor, float& out);
bool ParseNumberWithFraction(ParseCursor& cursor, float& out);
bool ParseFraction(ParseCursor& cursor, float& out);

// Degrees of "45", "-45°", a slope "100%" or a rise over a run "1/2", "1:2". 0 when nothing
// can be read.
float ParseAngle(std::string_view text);

// Gives a bare paper length its default unit: "cm" in metric, the inch mark otherwise, when
// the text holds no foot or inch mark and none of the letters of "cm".
void AppendDefaultSmallUnit(std::string& text, const UnitSettings& settings = GetUnitSettings());

}  // namespace caldrix
