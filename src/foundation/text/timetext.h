#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/text/unitformat.h"

// Texts of times of day, hour lists, durations, plant ages and surveyor's bearings, with the
// readers of typed ages and bearings. Words come from the string table.

namespace caldrix {

// "14:05" with "24Hour" on, "2:05 PM" otherwise, for `hours` in 0..24 (one day beyond either
// end is folded back once). Minutes that round to 60 carry into the hour.
std::string FormatTimeOfDay(float hours, const UnitSettings& settings = GetUnitSettings());

// Sunrise and sunset of the design's location, in hours, when the location gives valid ones.
struct SunHours {
  float sunrise = 6.0f;
  float sunset = 18.0f;
};

// Appends the 24 hour captions of a time picker ("00:00 Půlnoc", "06:00 Východ slunce", ...)
// without clearing `list`. Without `sunHours` sunrise is 6 and sunset 18.
void FillHourList(std::vector<std::string>& list, std::optional<SunHours> sunHours = std::nullopt,
                  const UnitSettings& settings = GetUnitSettings());

// "Zbývající čas: ..." in minutes, about one minute, or seconds rounded up to fives.
// Negative and undefined times count as 0.
std::string FormatTimeRemaining(float seconds);

// "m:ss", or "h:m:ss" from one hour on. Negative and undefined times count as 0.
std::string FormatDuration(float seconds);
// "<a> / <b>".
std::string FormatDurationPair(float a, float b);

// A plant's age in months or years ("1 měsíc", "5 měsíců", "2 roky", "1,5 roku", "30 let"),
// the word in the plural form of the number shown; "+" marks an age past the maximum.
// `precise` shows years with one decimal where they are not whole.
std::string FormatAgeRange(float months, float maxMonths, bool precise,
                           const UnitSettings& settings = GetUnitSettings());

// Months of a typed age: a bare number is years, "18m" months, "2R 6" years and months.
// 0 when nothing can be read.
float ParseAge(std::string_view text);

// The surveyor's bearing of a ground-plane direction relative to `north`: quadrant letter,
// degrees, minutes and seconds, and the east or west letter ("N 45°0'0\" V").
std::string FormatBearing(const Point3& direction, const Point3& north);

// The azimuth in degrees (0 <= r < 360, clockwise from north) of a typed bearing; 0 when the
// text does not start with the north or south letter.
float ParseBearing(std::string_view text);

}  // namespace caldrix
