#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/math/point3.h"

// Value forms shared by the design settings block and the location record: float texts that
// read back as the same float, and readers that refuse values that are not numbers.

namespace caldrix {

class PersistStream;

namespace detail {

// The program's short float text ("1.5", "0.005") when that reads back as the same float;
// otherwise the shortest text that does ("-0.61086524"), so a saved design keeps every value.
std::string FormatFloatExact(float value);
// "%.17f" with trailing zeros and a trailing point removed.
std::string FormatDouble17(double value);

// Reads `text` (the value of `key`) as a number; false, with one log line, when it is not a
// finite number.
bool TakeFinite(std::string_view key, std::string_view text, double& value);
// The same, also refusing numbers beyond the float range.
bool TakeFinite(std::string_view key, std::string_view text, float& value);
// Reads the text of `key` (false when missing); with the stream's repairs on, a value with
// more after its number (or none) is noted as damage: the rest would be lost on the next save.
bool ReadWholeNumberText(PersistStream& stream, std::string_view key, std::string& text);
// Reads `key` as a float or double; a missing key leaves `value` as it is. A value that is not
// a finite number (as "nan" or "inf" read) also leaves it and logs one line naming the key.
bool ReadFiniteFloat(PersistStream& stream, std::string_view key, float& value);
bool ReadFiniteDouble(PersistStream& stream, std::string_view key, double& value);

// Reads up to `count` numbers separated by "," from `text` into `values`, the way "%f,%f"
// scans them: a number that does not scan ends the list, later values keep theirs. Returns
// how many numbers were read, and in `used` (when given) how many characters they took.
// Non-finite numbers count as not scanning.
int ScanFloats(std::string_view text, float* values, int count, size_t* used = nullptr);
// The same for "%d,%d" (values beyond 32 bits are clamped, as the C library does).
int ScanInts(std::string_view text, int32_t* values, int count, size_t* used = nullptr);

// "x,y,z" in the program's short float text, as placed objects write a point.
std::string PointText(const Point3& p);
// Reads `key` as "%f,%f,%f": a missing key or values that do not scan give 0.
Point3 ReadPointValue(PersistStream& stream, std::string_view key);
// Reads `key` as a flag (an integer above 0); `missing` when the key is absent.
bool ReadFlagValue(PersistStream& stream, std::string_view key, bool missing);

}  // namespace detail
}  // namespace caldrix

namespace caldrix {
namespace platform {
class Profile;
}
namespace detail {

// True when `part` occurs in `text`, compared without regard to case.
bool HasTextNoCase(std::string_view text, std::string_view part);

// The profile section of the program settings.
inline constexpr std::string_view kSettingsSection = "Settings";

// The integer `name` of the section "Settings"; `defaultValue` when there is no profile or no
// such value. A value that is there but is not a 32-bit whole number (text, a binary block, a
// number out of range) also gives the default, and one log line naming it.
int ReadProfileInt(const platform::Profile* profile, std::string_view name, int defaultValue);

}  // namespace detail
}  // namespace caldrix
