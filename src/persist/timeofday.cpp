// The hourly lighting presets of Settings: loading "timeofday.txt", blending two hours, and the
// sun's daily path.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filemgr.h"
#include "persist/keyvaluefile.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/numbers.h"

namespace caldrix {

namespace {

constexpr uint32_t kMessageReadError = 7000;  // "Chyba při čtení %s"
// Nine numbers, then the name of the hour's sound file.
constexpr size_t kPresetValues = 10;

// The result is a view into `text`, empty when there is nothing but blanks.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Empty parts are kept, so n separators give n + 1 parts: "1,,2" gives three. The parts are views
// and must not outlive the text.
std::vector<std::string_view> SplitPresetValues(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(TrimBlanks(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

float BlendValue(float a, float b, float t) { return a + (b - a) * t; }

ColorRGB BlendColour(const ColorRGB& a, const ColorRGB& b, float t) {
  return {BlendValue(a.r, b.r, t), BlendValue(a.g, b.g, t), BlendValue(a.b, b.b, t)};
}

// Masks to the low byte, so callers can pass a packed colour that is merely shifted. Byte 128
// becomes about 0.22.
float FogByteToLinear(uint32_t byte) {
  return static_cast<float>(std::pow(static_cast<double>(byte & 0xFF) / 255.0, 2.2));
}

}  // namespace

// Hours the file leaves out keep their present preset. A line with the wrong number of parts ends
// the load, with the hours before it already replaced; an unreadable number skips only its own
// hour.
void Settings::LoadTimeOfDayPresets() {
  KeyValueFile entries;
  std::string path = GetCustomDataFolder() + "default\\timeofday.txt";
  if (!(services_.files && services_.files->Exists(path)) || !entries.Load(path, services_.files)) {
    // Starts afresh so that nothing of a custom file that failed to load mixes with the default
    // one.
    entries = KeyValueFile();
    path = GetFullDataPath("data\\default\\timeofday.txt");
    if (!services_.files || !entries.Load(path, services_.files)) {
      ShowErrorById(kMessageReadError, NativeDisplayPath(path));
      return;
    }
  }
  for (int hour = 0; hour < 24; ++hour) {
    const KeyValueFile::Entry* entry = entries.Find(std::to_string(hour));
    if (!entry) continue;
    const std::vector<std::string_view> parts = SplitPresetValues(entry->Value, ',');
    if (parts.size() != kPresetValues) {
      ShowErrorById(kMessageReadError, NativeDisplayPath(path));
      return;
    }
    float numbers[kPresetValues - 1];
    bool readable = true;
    for (size_t i = 0; i + 1 < kPresetValues && readable; ++i) {
      const std::optional<double> number = platform::ParseDouble(parts[i]);
      // The range is checked while still a double, because casting a value beyond float's range is
      // undefined.
      readable = number && std::isfinite(*number) &&
                 std::abs(*number) <= std::numeric_limits<float>::max();
      if (readable) numbers[i] = static_cast<float>(*number);
    }
    if (!readable) {
      LogWarning("'%s': hour %d does not hold ten numbers and a name ('%s'); kept as it was",
                 path.c_str(), hour, entry->Value.c_str());
      continue;
    }
    float fog[3];
    for (int c = 0; c < 3; ++c)
      fog[c] = static_cast<float>(std::pow(static_cast<double>(numbers[6 + c]) / 255.0, 2.2));
    TimeOfDayPresets[hour] = TimeOfDayPreset(numbers[0], numbers[1], numbers[2], numbers[3],
                                             numbers[4], numbers[5], fog, parts[9]);
  }
}

// Stretches the clock so that sunrise, rounded to a whole hour, falls on 6 and sunset on 18, the
// scale of the presets. With sunrise 5 and sunset 20, hour 12.5 gives 6 + 7.5 / 15 x 12 = 12.
// Without a valid location the hour passes unclamped.
float Settings::MapHourToSunTimes(float hour) {
  if (!Location.IsValid()) return hour;
  const float h = std::clamp(hour, 0.0f, 24.0f);
  const float rise = std::trunc(std::round(Location.sunrise));
  const float set = std::trunc(std::round(Location.sunset));
  if (h <= rise) return std::clamp(h / rise, 0.0f, 1.0f) * 6.0f;
  // Hour 24 ends at 23.99, still inside the blend from preset 23 to preset 0.
  if (h >= set) return 18.0f + std::clamp((h - set) / (24.0f - set), 0.0f, 1.0f) * 5.99f;
  return 6.0f + std::clamp((h - rise) / (set - rise), 0.0f, 1.0f) * 12.0f;
}

// Blends the two presets around the mapped hour: 18.25 takes three quarters of preset 18 and one
// quarter of 19. Hour 23 blends into hour 0.
void Settings::GetTimeOfDayPreset(float hour, TimeOfDayPreset& out) {
  const float w = MapHourToSunTimes(hour);
  // A hour that is not a number lights as midnight.
  const int i = std::isfinite(w) ? static_cast<int>(std::clamp(std::trunc(w), 0.0f, 23.0f)) : 0;
  const int j = i == 23 ? 0 : i + 1;
  // An unmapped hour may lie outside the day: below 0 this gives preset 0, and from 24 on t is 1,
  // which is preset 0 again.
  const float t = std::isfinite(w) ? std::clamp(w - static_cast<float>(i), 0.0f, 1.0f) : 0.0f;
  const TimeOfDayPreset& a = TimeOfDayPresets[i];
  const TimeOfDayPreset& b = TimeOfDayPresets[j];
  // A path cannot be blended, so the earlier hour's sound holds for the whole hour.
  out.SoundPath = a.SoundPath;
  out.SunColor = BlendColour(a.SunColor, b.SunColor, t);
  out.SkyColor = BlendColour(a.SkyColor, b.SkyColor, t);
  out.Exposure = BlendValue(a.Exposure, b.Exposure, t);
  out.AuxValue = BlendValue(a.AuxValue, b.AuxValue, t);
  // The custom colour replaces the blended fog at every hour; its red is in the lowest byte.
  if (UseCustomFogColor)
    out.FogColor = {FogByteToLinear(CustomFogColor), FogByteToLinear(CustomFogColor >> 8),
                    FogByteToLinear(CustomFogColor >> 16)};
  else
    out.FogColor = BlendColour(a.FogColor, b.FogColor, t);
}

void Settings::GetSunPathHour(float hour, bool useLocation, float& angle, float& heading) {
  constexpr float kPi = std::numbers::pi_v<float>;
  constexpr float kDegree = kPi / 180.0f;
  const float compass = CompassAngle * kDegree;
  // The small margins let the exact rounded sunrise and sunset hours count as day.
  if (useLocation && Location.IsValid() && hour > std::round(Location.sunrise) - 0.00001f &&
      hour < std::round(Location.sunset) + 0.00001f) {
    float azimuth = 0.0f;
    Location.GetSunAngles(hour, angle, azimuth);
    heading = azimuth - compass;
  } else {
    float h = hour;
    // Night hours run along the day's arc again, twelve hours apart: 22 becomes 10, which gives 60
    // degrees. The margins keep 6 and 18 themselves at the two ends.
    if (h > 18.00001f)
      h -= 12.0f;
    else if (h < 5.99999f)
      h += 12.0f;
    h = std::clamp(h, 6.0f, 18.0f);
    angle = (h - 6.0f) * kPi / 12.0f;
    heading = -kPi / 2.0f - (useLocation ? compass : 0.0f);
  }
  angle = std::clamp(angle, 10.0f * kDegree, 170.0f * kDegree);
  // Angles between 80 and 100 degrees become 80, so the sun never stands straight overhead; noon's
  // 90 gives 80.
  if (std::fabs(angle - 90.0f * kDegree) < 10.0f * kDegree) angle = 80.0f * kDegree;
}

}  // namespace caldrix
