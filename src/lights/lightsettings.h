#pragma once

#include <array>
#include <cstdint>

#include "foundation/math/point3.h"
#include "persist/dayphase.h"

namespace caldrix {

// When a light is lit (`LightSource` OnTime and every lit object's switching setting). Any
// other value behaves as kLightOff.
inline constexpr int32_t kLightOff = 0;
inline constexpr int32_t kLightFullNight = 1;
inline constexpr int32_t kLightAllNight = 2;
inline constexpr int32_t kLightAlwaysOn = 3;

// Light effects; any other value behaves as kLightEffectNone.
inline constexpr int32_t kLightEffectNone = 0;
inline constexpr int32_t kLightEffectBlink = 1;
inline constexpr int32_t kLightEffectPulse = 2;
inline constexpr int32_t kLightEffectColourCycle = 3;
inline constexpr int32_t kLightEffectCandle = 4;

// Whether a light of switching mode `onTime` is lit at `hour` of day, the hour taken as it
// stands (the design's location already applied).
bool IsLightOnAtHour(float hour, int32_t onTime);
// The same for the design's hour of day: with a geographic location the hour is first warped
// so that sunrise falls on 6:00 and sunset on 18:00. UI thread.
bool IsLightOn(float hour, int32_t onTime);

// Linear red, green and blue of black-body light, 256 entries from 1000 K to 10000 K.
using TemperatureTable = std::array<std::array<float, 3>, 256>;

// The program's table, filled once at start-up (before any design is opened) by the
// application with BuildTemperatureTable; all ones until then.
TemperatureTable& TemperatureColorTable();
void BuildTemperatureTable(TemperatureTable& table);
// The entry of `kelvin`: 1000 K and below give 0, 10000 K and above 255.
int32_t TemperatureIndex(float kelvin);

// Linear red, green and blue (gamma 2.2) of `colour` (red in the lowest byte).
Point3 LinearColour(uint32_t colour);
// LinearColour(colour) tinted with the black-body colour of `kelvin`.
Point3 TintedColour(uint32_t colour, float kelvin);

// A light's colour at one moment.
struct LightColour {
  Point3 light{0, 0, 0};    // linear, candela (lumens / 4 pi)
  Point3 display{0, 0, 0};  // the colour glowing glass and previews show (gamma 2.2)
  bool blinkedOff = false;  // a blinking light in its dark half
};

// The light and display colour of `colour` (red in the lowest byte), `brightness` lumens and
// `temperature` kelvin with light effect `effect` at `clock` seconds of the animation clock,
// `speed` percent and `offset` seconds.
LightColour ComputeLightColourAt(uint32_t colour, float brightness, float temperature,
                                 int32_t effect, float speed, float offset, float clock);
// The same at the program's animation clock, or at clock 0 with `freeze` (an object being
// changed interactively does not flicker).
void ComputeLightColor(Point3& light, Point3& display, uint32_t colour, float brightness,
                       float temperature, int32_t effect, float speed, float offset, bool freeze);

// The distance (inches, at least 4) at which an isotropic source of `brightness` lumens
// lights a surface facing it with 0.25 lux; `range` instead with `useRange`.
float EffectiveLightRange(float brightness, float range, bool useRange);

}  // namespace caldrix
