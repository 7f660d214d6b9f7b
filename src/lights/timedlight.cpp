/*
 * Carries one set of light values between an object, its property rows, a kind's template and a
 * saved stream. TimedLightLook tells the shared code which row ids to use and how a kind treats
 * colour order and limits, so the functions need not know the kind they serve. Steps that only
 * read take a TimedLight; steps that change take TimedLightFields, whose members are references,
 * so writing to them changes the object itself. The row limits appear in the row builder, the
 * typed setter and the template reader, and have to agree in all three.
 */
#include "lights/timedlight.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "lights/pathlight.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kTimedLightGroupText = 10482;
constexpr uint32_t kTimedOnTimeText = 10110;
constexpr uint32_t kTimedOnTimeItemsText = 10111;
constexpr uint32_t kTimedColorText = 6313;
constexpr uint32_t kTimedBrightnessText = 6548;
constexpr uint32_t kTimedTemperatureText = 10108;
constexpr uint32_t kTimedEffectText = 10112;
constexpr uint32_t kTimedEffectItemsText = 10113;
constexpr uint32_t kTimedEffectSpeedText = 10114;
constexpr uint32_t kTimedEffectOffsetText = 10115;
// The last items of the hours list and of the effect list.
constexpr int32_t kLastOnTimeItem = 3;
constexpr int32_t kLastEffectItem = 4;

// Exchanging red and blue twice gives back the first colour, so this one function serves both
// directions: stored colour to row text, and row text to stored colour.
uint32_t RowColour(const TimedLightLook& look, uint32_t colour) {
  return look.rowColourSwapped ? SwapRedBlue(colour) : colour;
}

// A typed list choice: held to the list's items, or taken as any 32-bit number.
int32_t ListChoice(const TimedLightLook& look, const std::string& value, int32_t last) {
  // With `last` 3, a typed 7 becomes 3 and a typed -2 becomes 0.
  if (look.strictLimits) return std::clamp(static_cast<int32_t>(ParseCInteger(value)), 0, last);
  return RowValueWhole(value);
}

}  // namespace

void PutTimedLightRows(std::vector<Prop>& props, const TimedLightLook& look,
                       const TimedLight& light) {
  const TimedLightRowIds& ids = look.ids;
  PutProp(props, Prop(ids.group, GetResString(kTimedLightGroupText), Prop::kGroup, "1",
                      look.groupUnit, look.groupExtra));
  PutProp(props, Prop::MakeInt(ids.onTime, light.onTime, Prop::kListBox,
                               PathLightListCaption(kTimedOnTimeText, kTimedOnTimeItemsText)));
  PutProp(props,
          Prop::MakeColor(ids.color, RowColour(look, light.color), GetResString(kTimedColorText)));
  // The bounds passed here, 1 to 100, are the ones SetTimedLightProp clamps to; the same goes for
  // the temperature, speed and offset rows below.
  PutProp(props, Prop::MakeFloat(ids.brightness, look.percentUnit, light.brightness, 0, 1, 100,
                                 GetResString(kTimedBrightnessText)));
  PutProp(props, Prop::MakeFloat(ids.temperature, look.kelvinUnit, light.temperature, 0, 1000,
                                 10000, GetResString(kTimedTemperatureText)));
  PutProp(props, Prop::MakeInt(ids.effect, light.effect, Prop::kListBox,
                               PathLightListCaption(kTimedEffectText, kTimedEffectItemsText)));
  PutProp(props, Prop::MakeFloat(ids.effectSpeed, look.percentUnit, light.effectSpeed, 0, 10, 1000,
                                 GetResString(kTimedEffectSpeedText)));
  PutProp(props, Prop::MakeFloat(ids.effectOffset, look.secondsUnit, light.effectOffset, 2, 0, 120,
                                 GetResString(kTimedEffectOffsetText)));
}

// Compares `id` with the light's value rows in turn. On no match `value` is left untouched, so a
// caller can go on to try its other rows.
bool GetTimedLightProp(const TimedLightLook& look, const TimedLight& light, int32_t id,
                       std::string& value) {
  const TimedLightRowIds& ids = look.ids;
  if (id == ids.onTime) {
    value = std::to_string(light.onTime);
  } else if (id == ids.effect) {
    value = std::to_string(light.effect);
  } else if (id == ids.color) {
    // The packed colour is written as an unsigned decimal number: the default 0xFFFFFFFF gives
    // 4294967295.
    value = std::to_string(RowColour(look, light.color));
  } else if (id == ids.brightness) {
    value = FormatFixed(light.brightness, 6);
  } else if (id == ids.temperature) {
    value = FormatFixed(light.temperature, 6);
  } else if (id == ids.effectSpeed) {
    value = FormatFixed(light.effectSpeed, 6);
  } else if (id == ids.effectOffset) {
    value = FormatFixed(light.effectOffset, 6);
  } else {
    return false;
  }
  return true;
}

// The result says whether the row belongs to the light, not whether a value changed: a rejected
// number still returns true.
bool SetTimedLightProp(const TimedLightLook& look, TimedLightFields light, int32_t id,
                       const std::string& value) {
  const TimedLightRowIds& ids = look.ids;
  const float number = RowValueRaw(value);
  auto take = [&](float& field, float low, float high) {
    // std::clamp alone would let NaN through, because comparisons with NaN are false. With this
    // check a non-finite number keeps the old value, while a typed 250 for brightness gives 100.
    // These limits apply whether or not the kind is strict.
    if (std::isfinite(number)) field = std::clamp(number, low, high);
  };
  if (id == ids.onTime) {
    light.onTime = ListChoice(look, value, kLastOnTimeItem);
  } else if (id == ids.effect) {
    light.effect = ListChoice(look, value, kLastEffectItem);
  } else if (id == ids.color) {
    light.color = RowColour(look, static_cast<uint32_t>(ParseCInteger(value)));
  } else if (id == ids.brightness) {
    take(light.brightness, 1.0f, 100.0f);
  } else if (id == ids.temperature) {
    take(light.temperature, 1000.0f, 10000.0f);
  } else if (id == ids.effectSpeed) {
    take(light.effectSpeed, 10.0f, 1000.0f);
  } else if (id == ids.effectOffset) {
    take(light.effectOffset, 0.0f, 120.0f);
  } else {
    return false;
  }
  return true;
}

// Overwrites every field, so nothing of the object's earlier light remains. Limits come in a
// second pass, for strict kinds only.
void TakeTimedLightTemplate(const std::vector<Prop>& props, const TimedLightLook& look,
                            TimedLightFields light) {
  const TimedLightRowIds& ids = look.ids;
  const TimedLight defaults;
  auto number = [&](int32_t row, float fallback) {
    return PathLightTemplateFloat(props, row, fallback);
  };
  const Prop* colour = FindRowOf(props, ids.color);
  // Only a colour read from a row needs converting; the default is already in stored order.
  light.color = colour ? RowColour(look, static_cast<uint32_t>(ParseCInteger(colour->value)))
                       : defaults.color;
  light.brightness = number(ids.brightness, defaults.brightness);
  light.temperature = number(ids.temperature, defaults.temperature);
  // The list rows are read as floats and the cast drops a fraction, so 2.9 would choose item 2.
  light.onTime = static_cast<int32_t>(number(ids.onTime, 0.0f));
  light.effect = static_cast<int32_t>(number(ids.effect, 0.0f));
  light.effectSpeed = number(ids.effectSpeed, defaults.effectSpeed);
  light.effectOffset = number(ids.effectOffset, defaults.effectOffset);
  if (!look.strictLimits) return;
  // A template number has no earlier value to fall back on, so a non-finite one becomes the
  // default. Finite ones are clamped: a brightness of 0 becomes 1.
  auto held = [](float& field, float low, float high, float fallback) {
    field = std::isfinite(field) ? std::clamp(field, low, high) : fallback;
  };
  held(light.brightness, 1.0f, 100.0f, defaults.brightness);
  held(light.temperature, 1000.0f, 10000.0f, defaults.temperature);
  held(light.effectSpeed, 10.0f, 1000.0f, defaults.effectSpeed);
  held(light.effectOffset, 0.0f, 120.0f, defaults.effectOffset);
  light.onTime = std::clamp(light.onTime, 0, kLastOnTimeItem);
  light.effect = std::clamp(light.effect, 0, kLastEffectItem);
}

// The colour is not among these keys, nor among those LoadTimedLight reads, so a caller that wants
// it kept has to store it itself.
void SaveTimedLightShine(PersistStream& stream, const TimedLight& light) {
  stream.WriteFloat("Brightness", light.brightness);
  stream.WriteFloat("Temperature", light.temperature);
  stream.WriteInt("Effect", light.effect);
  stream.WriteFloat("EffectSpeed", light.effectSpeed);
  stream.WriteFloat("EffectOffset", light.effectOffset);
}

void SaveTimedLight(PersistStream& stream, const char* onTimeKey, const TimedLight& light) {
  stream.WriteInt(onTimeKey, light.onTime);
  SaveTimedLightShine(stream, light);
}

// Values are taken as parsed, without the row limits that typed values and strict templates go
// through.
void LoadTimedLight(PersistStream& stream, const char* onTimeKey, TimedLightFields light) {
  auto number = [&](const char* key, float& field) {
    // The stream holds the text of the key just found, so it is taken before the next key is asked
    // for.
    if (stream.ReadValue(key)) field = RowValueRaw(stream.value());
  };
  auto integer = [&](const char* key, int32_t& field) {
    if (stream.ReadValue(key)) field = RowValueWhole(stream.value());
  };
  integer(onTimeKey, light.onTime);
  number("Brightness", light.brightness);
  number("Temperature", light.temperature);
  integer("Effect", light.effect);
  number("EffectSpeed", light.effectSpeed);
  number("EffectOffset", light.effectOffset);
}

}  // namespace caldrix
