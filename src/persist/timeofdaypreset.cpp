/*
 * Turns the plain numbers of an hourly preset into linear colours and an exposure, and derives
 * such numbers from the sun's height. The preset constructor looks up both temperatures in a
 * shared table, built on first use, and scales the colours by their intensities. In the other
 * direction, DeriveHourlyLight computes an hour's values from its sun elevation and a sky style's
 * haze, and FormatPresetLine writes them as a line of the preset file.
 */
#include "persist/timeofdaypreset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace caldrix {

namespace {

constexpr float kPiF = 3.1415927f;
constexpr std::string_view kAmbientSoundFolder = "data\\sound\\ambient\\";

// The usual black-body approximation in 0..255 units, per channel.
ColorRGB BlackBody(double kelvin) {
  const double t = kelvin / 100.0;
  double red = 255.0;
  double green;
  double blue;
  if (t > 66.0) {
    red = 329.698727446 * std::pow(t - 60.0, -0.1332047592);
    green = 288.1221695283 * std::pow(t - 60.0, -0.0755148492);
  } else {
    green = 99.4708025861 * std::log(t) - 161.1195681661;
  }
  // The cut at 19 also keeps the logarithm below away from t = 10, the table's first entry, where
  // its argument would be 0.
  if (t >= 66.0)
    blue = 255.0;
  else if (t < 19.0)
    blue = 0.0;
  else
    blue = 138.5177312231 * std::log(t - 10.0) - 305.0447927307;
  // Clamped before the power, since the fits can leave 0..255 and a negative base would give NaN.
  auto linear = [](double value) {
    return static_cast<float>(std::pow(std::clamp(value / 255.0, 0.0, 1.0), 2.2));
  };
  return {linear(red), linear(green), linear(blue)};
}

// intensity x colour x pi, per channel in that order.
ColorRGB Lit(float intensity, const ColorRGB& color) {
  return {intensity * color.r * kPiF, intensity * color.g * kPiF, intensity * color.b * kPiF};
}

}  // namespace

const std::array<ColorRGB, 256>& GetColorTemperatureTable() {
  static const std::array<ColorRGB, 256> table = [] {
    std::array<ColorRGB, 256> entries;
    for (int i = 0; i < 256; ++i) entries[i] = BlackBody(1000.0 + i * 9000.0 / 255.0);
    return entries;
  }();
  return table;
}

// For example, 5500 K gives 0.5 x 256 = entry 128. 10000 K would give 256 and is held at 255.
int ColorTemperatureIndex(float kelvin) {
  float position = std::clamp((kelvin - 1000.0f) / 9000.0f, 0.0f, 1.0f);
  // std::clamp lets NaN through, and converting NaN to int is undefined.
  if (std::isnan(position)) position = 0.0f;
  return std::min(static_cast<int>(position * 256.0f), 255);
}

TimeOfDayPreset::TimeOfDayPreset() {
  const float fog[3] = {0.0f, 0.0f, 0.0f};
  *this = TimeOfDayPreset(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, fog, {});
}

TimeOfDayPreset::TimeOfDayPreset(float sunIntensity, float skyIntensity, float sunKelvin,
                                 float skyKelvin, float aux, float ev, const float fogColor[3],
                                 std::string_view soundName)
    : FogColor{fogColor[0], fogColor[1], fogColor[2]}, AuxValue(aux) {
  SoundPath.assign(kAmbientSoundFolder);
  SoundPath.append(soundName);
  const auto& table = GetColorTemperatureTable();
  SunColor = Lit(sunIntensity, table[ColorTemperatureIndex(sunKelvin)]);
  SkyColor = Lit(skyIntensity, table[ColorTemperatureIndex(skyKelvin)]);
  Exposure = 1.0f / (std::exp2(ev) * 1.2f);
}

float PresetSunElevation(float hour) {
  // Hours from noon, -12..12, then a twelfth of a half turn per hour.
  const float fromNoon = std::remainder(hour - 12.0f, 24.0f);
  return (6.0f - std::fabs(fromNoon)) * kPiF / 12.0f;
}

// `s` is the sine of the sun's elevation, 0 at the horizon and 1 at noon; every value below
// follows from it and the haze colours.
HourlyLight DeriveHourlyLight(float hour, const HazeColours& haze) {
  const float s = std::sin(PresetSunElevation(hour));
  auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  HourlyLight light;
  // The sun still lights the world a little while just under the horizon.
  light.sunIntensity = 0.32f * std::pow(clamp01((s + 0.1f) / 1.1f), 0.4f);
  light.skyIntensity = 0.02f + 0.12f * std::sqrt(clamp01((s + 0.3f) / 1.3f));
  // A low sun is red; with no sun, the light is the moon's.
  light.sunKelvin =
      light.sunIntensity > 0.0f ? 2000.0f + 4000.0f * std::pow(clamp01(s / 0.6f), 0.7f) : 4000.0f;
  light.skyKelvin = s > 0.3f    ? 9000.0f + 500.0f * clamp01((s - 0.3f) / 0.5f)
                    : s > -0.3f ? 8500.0f
                                : 9500.0f;
  // The three weights add up to 1. At s = 0 it is all twilight, at s = -0.15 half twilight and
  // half night, at s = 0.175 half twilight and half day; from 0.35 up it is all day.
  const float day = clamp01(s / 0.35f);
  const float twilight = clamp01(1.0f + s / 0.3f) * (1.0f - day);
  const float night = 1.0f - day - twilight;
  for (size_t i = 0; i < 3; ++i) {
    const float value = night * 0.7f * haze.night[i] + twilight * 0.65f * haze.twilight[i] +
                        day * 0.9f * haze.day[i];
    light.fog[i] = static_cast<int>(std::lround(std::clamp(value, 0.0f, 255.0f)));
  }
  return light;
}

// The two fixed zeros are the preset's `aux` and `ev`. The closing comma leaves an empty sound
// name, the tenth part that LoadTimeOfDayPresets counts.
std::string FormatPresetLine(int hour, const HourlyLight& light) {
  char line[160];
  std::snprintf(line, sizeof line, "%d=%.3g,%.3g,%.0f,%.0f,0,0,%d,%d,%d,", hour, light.sunIntensity,
                light.skyIntensity, light.sunKelvin, light.skyKelvin, light.fog[0], light.fog[1],
                light.fog[2]);
  return line;
}

}  // namespace caldrix
