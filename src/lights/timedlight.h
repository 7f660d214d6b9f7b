#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

class PersistStream;
struct Prop;

// The light a water feature carries (waterfalls, water curtains, jumping jets): on at the
// hours of `onTime`, a filter colour, an intensity in percent, a colour temperature in kelvin
// and an effect with its speed (percent) and offset (seconds).
struct TimedLight {
  int32_t onTime = 0;
  uint32_t color = 0xFFFFFFFFu;
  float brightness = 100.0f;
  float temperature = 6500.0f;
  int32_t effect = 0;
  float effectSpeed = 100.0f;
  float effectOffset = 0.0f;
};

// The fields of one object that hold its light, for the steps that change them.
struct TimedLightFields {
  int32_t& onTime;
  uint32_t& color;
  float& brightness;
  float& temperature;
  int32_t& effect;
  float& effectSpeed;
  float& effectOffset;
};

// The light of an object whose fields carry TimedLight's names, its hours in `onTime`.
template <class Kind>
TimedLight TimedLightOf(const Kind& object, int32_t onTime) {
  return {onTime,        object.color,       object.brightness,  object.temperature,
          object.effect, object.effectSpeed, object.effectOffset};
}
template <class Kind>
TimedLightFields TimedLightFieldsOf(Kind& object, int32_t& onTime) {
  return {onTime,        object.color,       object.brightness,  object.temperature,
          object.effect, object.effectSpeed, object.effectOffset};
}

// A kind's row ids of its light group, in page order.
struct TimedLightRowIds {
  int32_t group;
  int32_t onTime;
  int32_t color;
  int32_t brightness;
  int32_t temperature;
  int32_t effect;
  int32_t effectSpeed;
  int32_t effectOffset;
};

// How one kind shows its light: the ids, the group row's unit and extra texts (which name the
// page), the unit kinds of the percent, kelvin and second rows, whether the colour row shows
// the colour with red and blue exchanged, and whether typed list choices and a template's
// values are held to their rows' limits (else a list takes any number and a template's value
// is taken as it stands).
struct TimedLightLook {
  TimedLightRowIds ids;
  const char* groupUnit;
  const char* groupExtra;
  int32_t percentUnit;
  int32_t kelvinUnit;
  int32_t secondsUnit;
  bool rowColourSwapped;
  bool strictLimits;
};

// Puts the light's rows into `props` (PutProp: a row of the same id is replaced), group first.
void PutTimedLightRows(std::vector<Prop>& props, const TimedLightLook& look,
                       const TimedLight& light);
// The text of the light row `id`; false when `id` is none of the light's rows.
bool GetTimedLightProp(const TimedLightLook& look, const TimedLight& light, int32_t id,
                       std::string& value);
// Takes a typed value of the light row `id`, numbers held to their rows' limits (a text that
// is no number keeps the value); false when `id` is none of the light's rows.
bool SetTimedLightProp(const TimedLightLook& look, TimedLightFields light, int32_t id,
                       const std::string& value);
// Takes the light from a kind template's rows; a missing row gives the default.
void TakeTimedLightTemplate(const std::vector<Prop>& props, const TimedLightLook& look,
                            TimedLightFields light);
// Writes the intensity, temperature and effect keys ("Brightness" ... "EffectOffset").
void SaveTimedLightShine(PersistStream& stream, const TimedLight& light);
// Writes the hours under `onTimeKey`, then the keys of SaveTimedLightShine.
void SaveTimedLight(PersistStream& stream, const char* onTimeKey, const TimedLight& light);
// Reads the keys SaveTimedLight writes; a missing key keeps its field.
void LoadTimedLight(PersistStream& stream, const char* onTimeKey, TimedLightFields light);

}  // namespace caldrix
