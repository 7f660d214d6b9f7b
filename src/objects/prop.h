#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

// One property row as the property panel, the creation tools and the property templates
// exchange it: the value travels as text; `limits`, `unit` and `extra` carry what the row's
// control kind needs (a number row's range, a check box's caption, a list's items).
struct Prop {
  // Control kinds that the object model itself builds.
  static constexpr int32_t kTitle = 0;
  static constexpr int32_t kGroup = 1;
  static constexpr int32_t kStatic = 2;
  static constexpr int32_t kString = 3;
  static constexpr int32_t kFloat = 4;
  static constexpr int32_t kButton = 9;
  static constexpr int32_t kToggle = 10;
  static constexpr int32_t kCheck = 11;
  static constexpr int32_t kColor = 15;

  // The "no value" of float rows (an empty text) and the marker of a mixed selection.
  static constexpr float kNoValue = 9999999.0f;
  static constexpr float kNoSelection = -9999999.0f;

  int32_t id = 0;
  std::string value;
  int32_t type = kTitle;
  std::string limits;
  std::string unit;
  std::string extra;
  int32_t int1 = 0;
  int32_t int2 = 0;

  Prop() = default;
  Prop(int32_t id, std::string value, int32_t type, std::string limits = {}, std::string unit = {},
       std::string extra = {}, int32_t int1 = 0, int32_t int2 = 0);

  static Prop MakeSimple(int32_t id, int32_t type, std::string value);
  // A number row. `limits` becomes "unit kind,decimals,min,max,slider min,slider max,caption"
  // with six decimals and a "." point whatever the locale; a slider bound of -9999999 or
  // 9999999 takes the minimum or maximum. The value kNoValue gives an empty text and
  // kNoSelection the text "(NOSEL)". `shown` and `hidden` land in int1 and int2.
  static Prop MakeFloat(int32_t id, int32_t unitKind, float value, int32_t decimals, float minimum,
                        float maximum, std::string caption, float sliderMin = kNoSelection,
                        float sliderMax = kNoValue, int32_t shown = 1, int32_t hidden = 0);
  static Prop MakeInt(int32_t id, int32_t value, int32_t type, std::string limits = {},
                      std::string extra = {});
  // A check box: the caption in the limits text, the value "0" or "1".
  static Prop MakeCheck(int32_t id, bool value, std::string caption, std::string extra = {},
                        int32_t flag = 0);
  // A colour row: the value as "%u".
  static Prop MakeColor(int32_t id, uint32_t color, std::string caption);

  friend bool operator==(const Prop&, const Prop&) = default;
};

// Binary state beside a property's text: a getter fills it for undo and the setter gets it
// back. Each slot is one byte buffer; outlines also keep their point-edit undo records here
// (one list per edit, the record in the first buffer).
class PropExtra {
 public:
  std::vector<std::vector<uint8_t>> buffers;
};

// Adds `prop` to `props`, or replaces the entry with the same id.
void PutProp(std::vector<Prop>& props, Prop prop);

}  // namespace caldrix
