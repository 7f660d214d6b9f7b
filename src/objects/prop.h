#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"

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
  static constexpr int32_t kTexture = 5;
  static constexpr int32_t kButton = 9;
  static constexpr int32_t kToggle = 10;
  static constexpr int32_t kCheck = 11;
  static constexpr int32_t kListBox = 12;
  static constexpr int32_t kListString = 13;
  static constexpr int32_t kFontList = 14;
  static constexpr int32_t kColor = 15;
  static constexpr int32_t kTabbar = 20;
  static constexpr int32_t kTriCheck = 21;
  static constexpr int32_t kCurveType = 22;
  static constexpr int32_t kDivider = 23;
  static constexpr int32_t kShapeOptions = 24;
  static constexpr int32_t kLineStyle = 27;
  static constexpr int32_t kCurveCmds = 28;
  static constexpr int32_t kCornerType = 29;
  static constexpr int32_t kSeason = 30;
  static constexpr int32_t kRange = 31;
  static constexpr int32_t kFontStyle = 32;
  static constexpr int32_t kTextAlign = 33;
  static constexpr int32_t kTime = 35;
  // The highest control kind; anything above (or below 0) is no kind at all.
  static constexpr int32_t kLastType = 36;

  // The value of a selection whose objects differ. The panel shows it as an empty field.
  static constexpr const char* kNoSelText = "(NOSEL)";

  // The "no value" of float rows (an empty text) and the marker of a mixed selection.
  static constexpr float kNoValue = 9999999.0f;
  static constexpr float kNoSelection = -9999999.0f;
  // The same markers of whole-number rows (MakeInt) and of check boxes (MakeCheck).
  static constexpr int32_t kIntNoValue = -2;
  static constexpr int32_t kIntNoSelection = -1;
  static constexpr int32_t kCheckNoValue = 0x7FFFFFFF;
  static constexpr int32_t kCheckNoSelection = -0x7FFFFFFF;  // 0x80000001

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
  // kNoSelection the text "(NOSEL)". `shown` (1 shows the number box beside the slider)
  // becomes the unit text and `hidden` (above 0 hides the row for good) the extra text.
  static Prop MakeFloat(int32_t id, int32_t unitKind, float value, int32_t decimals, float minimum,
                        float maximum, std::string caption, float sliderMin = kNoSelection,
                        float sliderMax = kNoValue, int32_t shown = 1, int32_t hidden = 0);
  // A whole-number row of the number control: limits "0,0,min,max,min,max,caption", the
  // number box shown, value "%d". kNoValue and kNoSelection (as whole numbers) give the empty
  // text and "(NOSEL)".
  static Prop MakeIntRange(int32_t id, int32_t value, int32_t minimum, int32_t maximum,
                           std::string caption);
  // A range row (kind 31): `value` is the range's own text; limits "unit kind,decimals,slider
  // min,slider max,caption".
  static Prop MakeRange(int32_t id, std::string value, int32_t unitKind, int32_t decimals,
                        float sliderMin, float sliderMax, std::string caption);
  // A time-of-day row (kind 35): value "%f" of the hour + 1 (0: the current time), caption in
  // the limits; kNoValue and kNoSelection as for MakeFloat.
  static Prop MakeTime(int32_t id, float value, std::string caption);
  // A row of any kind with a whole-number value "%d" (kIntNoValue: empty, kIntNoSelection:
  // "(NOSEL)"), the limits (a list's caption and items), the unit text and the extra text "0".
  static Prop MakeInt(int32_t id, int32_t value, int32_t type, std::string limits = {},
                      std::string unit = {});
  // A check box: value "%d" (kCheckNoValue: empty, kCheckNoSelection: "(NOSEL)"), the
  // caption in the limits, `extra` (above 0 hides the row for good) and the flag in int1.
  static Prop MakeCheck(int32_t id, int32_t value, std::string caption, std::string extra = {},
                        int32_t flag = 0);
  // A colour row: the value as "%u".
  static Prop MakeColor(int32_t id, uint32_t color, std::string caption);

  // The comma-separated parts of a limits text, trimmed (a list's caption, then its items).
  static std::vector<std::string> ParseList(std::string_view limits);
  // The parts read as whole numbers (the string ids of a tab bar's tabs); a part that is no
  // number reads as 0.
  static std::vector<int32_t> ParseIntList(std::string_view limits);
  // The limits of a line-style row: "flag,column,count" (0, 0 and 2 when the text does not
  // hold three numbers), and its button caption (the unit text, else string 6683).
  struct LineStyleLimits {
    int32_t flag = 0;
    int32_t column = 0;
    int32_t count = 2;
    std::string caption;
  };
  LineStyleLimits ParseLineStyle() const;
  // The value a panel shows for two objects of a selection: the value when both agree, else
  // the empty text; plant-name rows (kind 18) keep the lines that both hold, in order.
  static std::string MergeValue(int32_t type, std::string_view a, std::string_view b);
  // The value as text to show where the row names a string-table text ("#<id>").
  std::string ResolvedValue() const;

  friend bool operator==(const Prop&, const Prop&) = default;
};

// Binary state beside a property's text: a getter fills it for undo and the setter gets it
// back. Each numbered slot is one byte buffer; setting slot n grows the list to hold it. A
// slot that is missing or empty reads as none. Outlines also keep their point-edit undo
// records here (one list per edit, the record in the first buffer).
class PropExtra {
 public:
  void SetText(std::string_view text, size_t slot = 0);
  void SetFloat(float value, size_t slot = 0);
  void SetInt(int32_t value, size_t slot = 0);
  void SetByte(uint8_t value, size_t slot = 0);
  // Twelve bytes: x, y and z as floats.
  void SetPoint3(const Point3& value, size_t slot = 0);
  // The slot's bytes as text; empty for an empty slot.
  std::string GetText(size_t slot = 0) const;
  // The value of a slot that holds exactly one such value; none otherwise.
  std::optional<float> GetFloat(size_t slot = 0) const;
  std::optional<int32_t> GetInt(size_t slot = 0) const;
  std::optional<uint8_t> GetByte(size_t slot = 0) const;
  std::optional<Point3> GetPoint3(size_t slot = 0) const;
  // True when no slot holds a byte.
  bool IsEmpty() const;

  std::vector<std::vector<uint8_t>> buffers;

 private:
  std::vector<uint8_t>& Slot(size_t slot);
};

// Adds `prop` to `props`, or replaces the entry with the same id.
void PutProp(std::vector<Prop>& props, Prop prop);
// The index of the row with `id`; -1 when there is none.
int FindPropIndex(const std::vector<Prop>& props, int32_t id);
// Set the value text of the row with `id` ("%d", "%f"); nothing when there is none.
void SetPropValueInt(std::vector<Prop>& props, int32_t id, int32_t value);
void SetPropValueFloat(std::vector<Prop>& props, int32_t id, float value);
// The value of the row with `id` read as a number, or `fallback` when there is none.
float GetPropValueFloat(const std::vector<Prop>& props, int32_t id, float fallback);
// The value text of the row with `id`; empty when there is none.
std::string GetPropValueText(const std::vector<Prop>& props, int32_t id);
// The style bits of the row with `id` whose value holds one character per style: bit i is
// set where character i is '2' (pressed). 0 when there is no such row.
uint32_t GetPropStyleMask(const std::vector<Prop>& props, int32_t id);

}  // namespace caldrix
