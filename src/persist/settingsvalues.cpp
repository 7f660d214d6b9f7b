/*
 * Turns setting values into text and text back into values, and reads whole numbers from the
 * profile. The stream readers fetch the text of a key and hand it to TakeFinite or ScanFloats,
 * which know nothing of the stream. A refused value is logged and noted on the stream as damage.
 * The single-value readers leave the caller's variable untouched on failure, so a default put
 * there beforehand survives, while the list scanners keep whatever they read before the stop.
 */
#include "persist/settingsvalues.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/persiststream.h"

namespace caldrix::detail {

// The short text is parsed back and compared as a float. Non-finite values return at once, because
// a NaN equals nothing, itself included, and would fail that comparison.
std::string FormatFloatExact(float value) {
  std::string text = FormatFloatShort(value);
  if (!std::isfinite(value) || static_cast<float>(ParseCDouble(text)) == value) return text;
  char buffer[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // float, perhaps with an exponent; 64 characters are ample for it.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::string FormatDouble17(double value) {
  std::string text = FormatFixed(value, 17);
  // Trailing zeros may go only after a point; without this test "100" would shrink to "1". With
  // it, 0.5 becomes "0.5" and 2 goes through "2." to "2".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool TakeFinite(std::string_view key, std::string_view text, double& value) {
  const double read = ParseCDouble(text);
  if (!std::isfinite(read)) {
    LogWarning("Settings value '%.*s' is not a number ('%.*s'); kept %g",
               static_cast<int>(key.size()), key.data(), static_cast<int>(text.size()), text.data(),
               value);
    return false;
  }
  value = read;
  return true;
}

// Leftover text is only reported to CheckNumber; the result is still true, so the number in front
// of it is used.
bool ReadWholeNumberText(PersistStream& stream, std::string_view key, std::string& text) {
  if (!stream.ReadString(key, text)) return false;
  size_t consumed = 0;
  ParseCDouble(text, &consumed);
  stream.CheckNumber(key, consumed);
  return true;
}

// False means either missing or refused, and only a refused value is noted as damage.
bool ReadFiniteDouble(PersistStream& stream, std::string_view key, double& value) {
  std::string text;
  if (!ReadWholeNumberText(stream, key, text)) return false;
  if (TakeFinite(key, text, value)) return true;
  stream.NoteDamage("a value outside its range");
  return false;
}

bool TakeFinite(std::string_view key, std::string_view text, float& value) {
  // Starts from the current value so that a log line from the double version names the value being
  // kept.
  double read = value;
  if (!TakeFinite(key, text, read)) return false;
  // Must come before the cast: converting a double such as 1e39, beyond the float range, is
  // undefined.
  if (std::abs(read) > std::numeric_limits<float>::max()) {
    LogWarning("Settings value '%.*s' is beyond the float range; kept %g",
               static_cast<int>(key.size()), key.data(), value);
    return false;
  }
  value = static_cast<float>(read);
  return true;
}

bool ReadFiniteFloat(PersistStream& stream, std::string_view key, float& value) {
  std::string text;
  if (!ReadWholeNumberText(stream, key, text)) return false;
  if (TakeFinite(key, text, value)) return true;
  stream.NoteDamage("a value outside its range");
  return false;
}

namespace {

// With a count of 3, "1.5,2" stores two numbers, returns 2 and reports 5 characters used. "1,x"
// returns 1 but reports 2, since the comma was already taken when the next number failed.
template <typename Number, typename Parse>
int ScanList(std::string_view text, Number* values, int count, size_t* used, Parse parse) {
  const size_t size = text.size();
  int read = 0;
  while (read < count) {
    size_t consumed = 0;
    Number number{};
    if (!parse(text, &consumed, number) || consumed == 0) break;
    values[read++] = number;
    text.remove_prefix(consumed);
    // A comma after the last wanted number is left unread, so `used` ends right behind that
    // number.
    if (read < count) {
      if (text.empty() || text.front() != ',') break;
      text.remove_prefix(1);
    }
  }
  if (used) *used = size - text.size();
  return read;
}

}  // namespace

int ScanFloats(std::string_view text, float* values, int count, size_t* used) {
  return ScanList(text, values, count, used, [](std::string_view t, size_t* consumed, float& out) {
    double number = ParseCDouble(t, consumed);
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
      return false;
    out = static_cast<float>(number);
    return true;
  });
}

int ScanInts(std::string_view text, int32_t* values, int count, size_t* used) {
  return ScanList(
      text, values, count, used, [](std::string_view t, size_t* consumed, int32_t& out) {
        int64_t number = ParseCInteger(t, consumed);
        constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
        // Clamps while still in 64 bits: 3000000000 becomes 2147483647. The parser reports success
        // every time, so text without a number is stopped by the zero `consumed` in ScanList.
        out = static_cast<int32_t>(number < kMin ? kMin : number > kMax ? kMax : number);
        return true;
      });
}

std::string PointText(const Point3& p) {
  return FormatFloatShort(p.x) + "," + FormatFloatShort(p.y) + "," + FormatFloatShort(p.z);
}

Point3 ReadPointValue(PersistStream& stream, std::string_view key) {
  // The zeros stand in for whatever is not read: "1,nan,3" gives (1, 0, 0). A missing key gives
  // the origin without a log line or damage.
  float v[3] = {0, 0, 0};
  std::string text;
  if (stream.ReadString(key, text) && ScanFloats(text, v, 3) < 3) {
    // Every writer writes three finite numbers; "nan" or a number beyond the float range stops
    // the scan; what was read before it stays.
    LogWarning("The value of \"%.*s\" is no point: \"%.64s\"", static_cast<int>(key.size()),
               key.data(), text.c_str());
    stream.NoteDamage("a value outside its range");
  }
  return {v[0], v[1], v[2]};
}

bool ReadFlagValue(PersistStream& stream, std::string_view key, bool missing) {
  int32_t value = 0;
  if (!stream.ReadInt(key, value)) return missing;
  // Zero and negative numbers both count as off.
  return value > 0;
}

}  // namespace caldrix::detail

#include "platform/profile.h"
#include "platform/text.h"

namespace caldrix::detail {

bool HasTextNoCase(std::string_view text, std::string_view part) {
  return platform::ToLowerCase(text).find(platform::ToLowerCase(part)) != std::string::npos;
}

int ReadProfileInt(const platform::Profile* profile, std::string_view name, int defaultValue) {
  if (!profile) return defaultValue;
  // Asks twice with different defaults: a stored number comes back the same both times, while a
  // missing one gives 0 and then 1.
  const int first = profile->GetInt(kSettingsSection, name, 0);
  if (first == profile->GetInt(kSettingsSection, name, 1)) return first;
  // Both defaults came back: the value is absent, or there but of another kind.
  constexpr std::string_view kAbsent = "\x01";
  // Only decides whether to log. A binary block is asked for separately, as it need not show up as
  // text.
  const bool present = profile->GetString(kSettingsSection, name, kAbsent) != kAbsent ||
                       profile->GetBinary(kSettingsSection, name).has_value();
  if (present)
    LogWarning("Profile value 'Settings\\%.*s' is not a whole number; using %d",
               static_cast<int>(name.size()), name.data(), defaultValue);
  return defaultValue;
}

}  // namespace caldrix::detail
