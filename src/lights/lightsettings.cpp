/*
 * Decides whether a light is on at a given hour, what colour it has at a given moment and how far
 * it reaches. Colour bytes are made linear, tinted by a temperature table, varied by the effect
 * and only then split into a display colour and a light intensity. The temperature table is shared
 * and holds plain ones until BuildTemperatureTable has filled it, so until then temperature
 * changes nothing.
 */
#include "lights/lightsettings.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "render/renderinputs.h"

namespace caldrix {

namespace {

// The colours the colour-cycle effect steps through, each held for 7 time units.
constexpr float kEffectColorTable[7][3] = {{1, 1, 1},       {1, 0.1f, 0.1f}, {0.1f, 1, 0.1f},
                                           {0.1f, 0.1f, 1}, {1, 1, 0.1f},    {1, 0.1f, 1},
                                           {0.1f, 1, 1}};

// Only the lowest byte counts, so callers shift the channel they want down to it.
float ToLinear(uint32_t byte) { return std::pow(static_cast<float>(byte & 0xFF) / 255.0f, 2.2f); }

}  // namespace

bool IsLightOnAtHour(float hour, int32_t onTime) {
  // Truncated toward zero; NaN and values far outside a day count as 23.
  const int32_t index =
      std::isfinite(hour) && hour > -1.0f && hour < 24.0f ? static_cast<int32_t>(hour) : 23;
  // Phase 5 lights both night settings, phases 0 and 4 only the longer one; an unknown setting
  // stays off.
  const int32_t phase = HourPhase(index);
  switch (onTime) {
    case kLightFullNight:
      return phase == 5;
    case kLightAllNight:
      return phase == 0 || phase == 4 || phase == 5;
    case kLightAlwaysOn:
      return true;
    default:
      return false;
  }
}

bool IsLightOn(float hour, int32_t onTime) {
  Settings* settings = Settings::Global();
  return IsLightOnAtHour(settings ? settings->MapHourToSunTimes(hour) : hour, onTime);
}

TemperatureTable& TemperatureColorTable() {
  static TemperatureTable table = [] {
    TemperatureTable ones;
    for (auto& entry : ones) entry = {1.0f, 1.0f, 1.0f};
    return ones;
  }();
  return table;
}

void BuildTemperatureTable(TemperatureTable& table) {
  // A widely published curve fit of black-body colour, in 8-bit units.
  for (size_t i = 0; i < table.size(); ++i) {
    // Entry 0 is 1000 K, entry 51 is 2800 K and entry 255 is 10000 K.
    const double kelvin = static_cast<double>(i) / 255.0 * 9000.0 + 1000.0;
    const double k = kelvin / 100.0;
    const double red = k <= 66.0 ? 255.0 : 329.698727446 * std::pow(k - 60.0, -0.1332047592);
    const double green = k <= 66.0 ? 99.4708025861 * std::log(k) - 161.1195681661
                                   : 288.1221695283 * std::pow(k - 60.0, -0.0755148492);
    const double blue = k >= 66.0  ? 255.0
                        : k < 19.0 ? 0.0
                                   : 138.5177312231 * std::log(k - 10.0) - 305.0447927307;
    const double channels[3] = {red, green, blue};
    for (size_t c = 0; c < 3; ++c)
      table[i][c] = static_cast<float>(std::pow(std::clamp(channels[c] / 255.0, 0.0, 1.0), 2.2));
  }
}

int32_t TemperatureIndex(float kelvin) {
  // Not a number counts as the coldest entry.
  const float t = kelvin > 1000.0f ? std::min((kelvin - 1000.0f) / 9000.0f, 1.0f) : 0.0f;
  // 5500 K gives 128; 10000 K gives 256, which the minimum pulls back to the last entry.
  return std::min(static_cast<int32_t>(t * 256.0f), 255);
}

Point3 LinearColour(uint32_t colour) {
  return {ToLinear(colour), ToLinear(colour >> 8), ToLinear(colour >> 16)};
}

Point3 TintedColour(uint32_t colour, float kelvin) {
  const Point3 c = LinearColour(colour);
  const std::array<float, 3>& tint =
      TemperatureColorTable()[static_cast<size_t>(TemperatureIndex(kelvin))];
  return {c.x * tint[0], c.y * tint[1], c.z * tint[2]};
}

LightColour ComputeLightColourAt(uint32_t colour, float brightness, float temperature,
                                 int32_t effect, float speed, float offset, float clock) {
  LightColour out;
  Point3 c = TintedColour(colour, temperature);
  // Speed is a percentage of the clock: clock 3, speed 50 and offset 0.25 give 1.75.
  const float t = clock * speed / 100.0f + offset;
  switch (effect) {
    case kLightEffectBlink:
      // Dark for the first half of each time unit, lit for the second.
      if (std::fmod(t, 1.0f) <= 0.5f) {
        c = {0, 0, 0};
        out.blinkedOff = true;
      }
      break;
    case kLightEffectPulse:
      c = c * (std::sin(2.0f * t) * 0.5f + 0.5f);
      break;
    case kLightEffectColourCycle: {
      // Each step lasts 8 units: 7 held and 1 blending into the next colour, with the seventh
      // leading back to the first. At t = 15.5, a is 7.5 and i is 1, so the result is halfway
      // between entries 1 and 2: (0.55, 0.55, 0.1).
      const float a = std::fmod(t, 8.0f);
      const float b = std::fmod(t / 8.0f, 7.0f);
      // A time beyond what a float counts, or before the start, stays on the first colour.
      const int i = b >= 0.0f && b < 7.0f ? std::min(static_cast<int>(b), 6) : 0;
      const float* from = kEffectColorTable[i];
      float f[3] = {from[0], from[1], from[2]};
      if (a >= 7.0f) {
        const float* to = kEffectColorTable[(i + 1) % 7];
        for (int k = 0; k < 3; ++k) f[k] = from[k] + (to[k] - from[k]) * (a - 7.0f);
      }
      c = {c.x * f[0], c.y * f[1], c.z * f[2]};
      break;
    }
    case kLightEffectCandle: {
      const float wave = (std::sin(12.0f * t) + std::sin(16.0f * t) + std::sin(24.0f * t)) / 3.0f;
      // The mean of the sines stays within -1..1, so the flicker never drops below half the
      // colour.
      c = c * (0.5f * (wave * 0.5f + 0.5f) + 0.5f);
      break;
    }
    default:
      break;
  }
  const float gamma = 1.0f / 2.2f;
  out.display = {std::pow(std::max(c.x, 0.0f), gamma), std::pow(std::max(c.y, 0.0f), gamma),
                 std::pow(std::max(c.z, 0.0f), gamma)};
  // Spreads the brightness over the full sphere: 1257 becomes about 100. The display colour above
  // leaves brightness out.
  out.light = c * (brightness / (4.0f * kPiF));
  return out;
}

void ComputeLightColor(Point3& light, Point3& display, uint32_t colour, float brightness,
                       float temperature, int32_t effect, float speed, float offset, bool freeze) {
  // Frozen, the effect's time is the offset alone, so the result no longer changes from frame to
  // frame.
  const float clock = freeze ? 0.0f : GetRenderInputs().animationClock;
  const LightColour result =
      ComputeLightColourAt(colour, brightness, temperature, effect, speed, offset, clock);
  light = result.light;
  display = result.display;
}

float EffectiveLightRange(float brightness, float range, bool useRange) {
  if (useRange) return std::max(range, 4.0f);
  // Solves brightness / (4 pi d squared) = 0.25 for d in metres: 1257 gives about 20 m, or 787
  // inches. Zero or negative brightness ends at the floor of 4 inches.
  const float metres = std::sqrt(std::max(brightness, 0.0f) / (4.0f * kPiF) / 0.25f);
  return std::max(metres * 1000.0f / 25.4f, 4.0f);
}

}  // namespace caldrix
