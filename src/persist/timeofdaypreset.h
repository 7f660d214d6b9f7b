#pragma once

#include <array>
#include <string>
#include <string_view>

// The lighting of one hour of the day, and the colour-temperature table it is built from.

namespace caldrix {

// Linear red, green, blue.
struct ColorRGB {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  friend constexpr bool operator==(const ColorRGB&, const ColorRGB&) = default;
};

struct TimeOfDayPreset {
  ColorRGB SunColor;
  ColorRGB SkyColor;
  ColorRGB FogColor;
  float Exposure = 0.0f;  // exposure multiplier
  float AuxValue = 0.0f;  // carried to the renderer with the colours
  std::string SoundPath;  // data path of the hour's ambient sound

  // The preset of all-zero values and no sound: black colours, exposure 1/1.2 and the
  // ambient sound folder itself as its sound.
  TimeOfDayPreset();
  // Intensities scale the colour of their temperature (kelvin) by pi; `ev` gives the exposure
  // 1 / (2^ev x 1.2); `soundName` is a file name inside "data\sound\ambient\".
  TimeOfDayPreset(float sunIntensity, float skyIntensity, float sunKelvin, float skyKelvin,
                  float aux, float ev, const float fogColor[3], std::string_view soundName);

  friend bool operator==(const TimeOfDayPreset&, const TimeOfDayPreset&) = default;
};

// 256 linear colours of black-body light from 1000 K (entry 0) to 10000 K (entry 255); built
// once, thread-safe.
const std::array<ColorRGB, 256>& GetColorTemperatureTable();
// The table entry of a temperature: truncate(clamp((kelvin - 1000) / 9000, 0, 1) x 256),
// at most 255.
int ColorTemperatureIndex(float kelvin);

// The sun's height over the horizon (radians, negative below it) on the arc the hourly presets
// are made for: rising at 6:00, straight up at noon, setting at 18:00, lowest at midnight,
// climbing evenly in between.
float PresetSunElevation(float hour);

// A sky style's colours (0-255) that tint the haze: by night, at sunrise and sunset, and at
// the horizon by day.
struct HazeColours {
  std::array<float, 3> night{};
  std::array<float, 3> twilight{};
  std::array<float, 3> day{};
};

// The values of one hour's preset as they follow from the sun's height and the sky style:
// the sun's light grows with its height, warm when low; the sky light keeps a little
// moonlight by night; the haze goes from the night colour through the twilight colour to the
// day's horizon.
struct HourlyLight {
  float sunIntensity = 0;
  float skyIntensity = 0;
  float sunKelvin = 0;
  float skyKelvin = 0;
  std::array<int, 3> fog{};  // 0-255
};
HourlyLight DeriveHourlyLight(float hour, const HazeColours& haze);

// The preset file's line of an hour: "<hour>=<sun>,<sky>,<sun K>,<sky K>,0,0,<r>,<g>,<b>,".
std::string FormatPresetLine(int hour, const HourlyLight& light);

}  // namespace caldrix
