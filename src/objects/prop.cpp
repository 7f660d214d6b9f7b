#include "objects/prop.h"

#include <utility>

#include "foundation/numbertext.h"

namespace caldrix {

Prop::Prop(int32_t id, std::string value, int32_t type, std::string limits, std::string unit,
           std::string extra, int32_t int1, int32_t int2)
    : id(id),
      value(std::move(value)),
      type(type),
      limits(std::move(limits)),
      unit(std::move(unit)),
      extra(std::move(extra)),
      int1(int1),
      int2(int2) {}

Prop Prop::MakeSimple(int32_t id, int32_t type, std::string value) {
  return Prop(id, std::move(value), type);
}

Prop Prop::MakeFloat(int32_t id, int32_t unitKind, float value, int32_t decimals, float minimum,
                     float maximum, std::string caption, float sliderMin, float sliderMax,
                     int32_t shown, int32_t hidden) {
  if (sliderMin == kNoSelection) sliderMin = minimum;
  if (sliderMax == kNoValue) sliderMax = maximum;
  std::string text;
  if (value == kNoSelection) {
    text = "(NOSEL)";
  } else if (value != kNoValue) {
    text = FormatFixed(value, 6);
  }
  std::string limits = std::to_string(unitKind) + "," + std::to_string(decimals) + ",";
  for (float bound : {minimum, maximum, sliderMin, sliderMax})
    limits += FormatFixed(bound, 6) + ",";
  limits += caption;
  return Prop(id, std::move(text), kFloat, std::move(limits), {}, {}, shown, hidden);
}

Prop Prop::MakeInt(int32_t id, int32_t value, int32_t type, std::string limits, std::string extra) {
  return Prop(id, std::to_string(value), type, std::move(limits), {}, std::move(extra));
}

Prop Prop::MakeCheck(int32_t id, bool value, std::string caption, std::string extra, int32_t flag) {
  return Prop(id, value ? "1" : "0", kCheck, std::move(caption), {}, std::move(extra), flag);
}

Prop Prop::MakeColor(int32_t id, uint32_t color, std::string caption) {
  return Prop(id, std::to_string(color), kColor, std::move(caption));
}

void PutProp(std::vector<Prop>& props, Prop prop) {
  for (Prop& existing : props) {
    if (existing.id == prop.id) {
      existing = std::move(prop);
      return;
    }
  }
  props.push_back(std::move(prop));
}

}  // namespace caldrix
