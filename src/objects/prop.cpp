/*
 * Turns typed values into text rows for property editing and reads them back, and keeps binary
 * side data in numbered byte slots. The Make functions pack a value and its control settings into
 * strings, with special numbers standing for no value or a mixed selection. The parse functions
 * split those strings again, so both sides must agree on field order. The free functions find a
 * row by id in a plain vector and go through FindPropIndex, apart from PutProp, which searches for
 * itself.
 */
#include "objects/prop.h"

#include <cstring>
#include <utility>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"

namespace caldrix {

namespace {

constexpr uint32_t kLineStyleCaptionId = 6683;

// A float value text with the two markers of the builders.
std::string FloatValueText(float value) {
  // Exact float comparison works here because both markers are whole numbers below 2^24, which a
  // float holds exactly. Other values keep six decimals: 12.5 becomes "12.500000".
  if (value == Prop::kNoSelection) return Prop::kNoSelText;
  if (value == Prop::kNoValue) return {};
  return FormatFixed(value, 6);
}

// The markers are parameters because row kinds use different ones: -1 means a mixed selection in
// MakeInt but is an ordinary number in MakeIntRange.
std::string IntValueText(int32_t value, int32_t noValue, int32_t noSelection) {
  if (value == noSelection) return Prop::kNoSelText;
  if (value == noValue) return {};
  return std::to_string(value);
}

}  // namespace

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
  // The slider bounds are resolved before the limits are written, so the text holds real numbers.
  // With range 0 to 100, unit kind 1, 2 decimals and caption Width it reads
  // "1,2,0.000000,100.000000,0.000000,100.000000,Width".
  if (sliderMin == kNoSelection) sliderMin = minimum;
  if (sliderMax == kNoValue) sliderMax = maximum;
  std::string limits = std::to_string(unitKind) + "," + std::to_string(decimals) + ",";
  for (float bound : {minimum, maximum, sliderMin, sliderMax})
    limits += FormatFixed(bound, 6) + ",";
  // The caption goes last, so a comma inside it cannot shift the numeric fields before it.
  limits += caption;
  return Prop(id, FloatValueText(value), kFloat, std::move(limits), std::to_string(shown),
              std::to_string(hidden));
}

Prop Prop::MakeIntRange(int32_t id, int32_t value, int32_t minimum, int32_t maximum,
                        std::string caption) {
  const std::string text =
      IntValueText(value, static_cast<int32_t>(kNoValue), static_cast<int32_t>(kNoSelection));
  const std::string low = std::to_string(minimum);
  const std::string high = std::to_string(maximum);
  std::string limits = "0,0," + low + "," + high + "," + low + "," + high + "," + caption;
  return Prop(id, text, kFloat, std::move(limits), "1", "0");
}

// Four numbers precede the caption here, against six in MakeFloat, so a reader must check the type
// before picking fields.
Prop Prop::MakeRange(int32_t id, std::string value, int32_t unitKind, int32_t decimals,
                     float sliderMin, float sliderMax, std::string caption) {
  std::string limits = std::to_string(unitKind) + "," + std::to_string(decimals) + "," +
                       FormatFixed(sliderMin, 6) + "," + FormatFixed(sliderMax, 6) + "," + caption;
  return Prop(id, std::move(value), kRange, std::move(limits));
}

// The value is written as given; the caller has already added the 1 that sets an hour apart from
// the current time.
Prop Prop::MakeTime(int32_t id, float value, std::string caption) {
  return Prop(id, FloatValueText(value), kTime, std::move(caption));
}

Prop Prop::MakeInt(int32_t id, int32_t value, int32_t type, std::string limits, std::string unit) {
  return Prop(id, IntValueText(value, kIntNoValue, kIntNoSelection), type, std::move(limits),
              std::move(unit), "0");
}

Prop Prop::MakeCheck(int32_t id, int32_t value, std::string caption, std::string extra,
                     int32_t flag) {
  return Prop(id, IntValueText(value, kCheckNoValue, kCheckNoSelection), kCheck, std::move(caption),
              {}, std::move(extra), flag);
}

// Formatting as unsigned keeps colours with the top bit set positive: 0xFF000000 becomes
// "4278190080". There is no marker for a mixed selection.
Prop Prop::MakeColor(int32_t id, uint32_t color, std::string caption) {
  return Prop(id, std::to_string(color), kColor, std::move(caption));
}

std::vector<std::string> Prop::ParseList(std::string_view limits) {
  std::vector<std::string> parts;
  SplitString(limits, parts, ',');
  return parts;
}

std::vector<int32_t> Prop::ParseIntList(std::string_view limits) {
  std::vector<int32_t> numbers;
  for (const std::string& part : ParseList(limits))
    numbers.push_back(static_cast<int32_t>(ParseCInteger(part)));
  return numbers;
}

Prop::LineStyleLimits Prop::ParseLineStyle() const {
  LineStyleLimits result;
  const std::vector<std::string> parts = ParseList(limits);
  // All or nothing: with two or four parts the defaults 0, 0 and 2 stay, even if some parts are
  // numbers.
  if (parts.size() == 3) {
    result.flag = static_cast<int32_t>(ParseCInteger(parts[0]));
    result.column = static_cast<int32_t>(ParseCInteger(parts[1]));
    result.count = static_cast<int32_t>(ParseCInteger(parts[2]));
  }
  result.caption = unit.empty() ? GetResString(kLineStyleCaptionId) : unit;
  return result;
}

// Plant lines follow the order of `a`, and duplicates in `a` survive: "Oak\nFern\nOak" merged with
// "Oak\nRose" gives "Oak\nOak". With nothing in common the result is empty, as for other rows that
// differ.
std::string Prop::MergeValue(int32_t type, std::string_view a, std::string_view b) {
  constexpr int32_t kPlantNames = 18;
  if (a == b) return std::string(a);
  if (type != kPlantNames) return {};
  std::vector<std::string> theirs;
  SplitString(b, theirs, '\n');
  std::vector<std::string> mine;
  SplitString(a, mine, '\n');
  std::string merged;
  for (const std::string& line : mine) {
    if (line.empty()) continue;
    for (const std::string& other : theirs) {
      if (other == line) {
        if (!merged.empty()) merged += '\n';
        merged += line;
        // Stops at the first match, so a line repeated in `b` is not added once per copy.
        break;
      }
    }
  }
  return merged;
}

std::string Prop::ResolvedValue() const { return ResolveTextRef(value); }

void PropExtra::SetText(std::string_view text, size_t slot) {
  Slot(slot).assign(text.begin(), text.end());
}

void PropExtra::SetFloat(float value, size_t slot) {
  std::vector<uint8_t>& bytes = Slot(slot);
  // Sizing the slot to exactly four bytes drops older content and lets GetFloat accept it. The
  // bytes keep the machine's own order.
  bytes.resize(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
}

void PropExtra::SetInt(int32_t value, size_t slot) {
  std::vector<uint8_t>& bytes = Slot(slot);
  bytes.resize(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
}

void PropExtra::SetByte(uint8_t value, size_t slot) { Slot(slot).assign(1, value); }

void PropExtra::SetPoint3(const Point3& value, size_t slot) {
  // Copying through a plain array fixes the slot at twelve bytes in x, y, z order, whatever the
  // layout of Point3.
  const float v[3] = {value.x, value.y, value.z};
  std::vector<uint8_t>& bytes = Slot(slot);
  bytes.resize(sizeof v);
  std::memcpy(bytes.data(), v, sizeof v);
}

std::string PropExtra::GetText(size_t slot) const {
  if (slot >= buffers.size()) return {};
  return std::string(buffers[slot].begin(), buffers[slot].end());
}

std::optional<float> PropExtra::GetFloat(size_t slot) const {
  float value = 0;
  if (slot >= buffers.size() || buffers[slot].size() != sizeof value) return std::nullopt;
  std::memcpy(&value, buffers[slot].data(), sizeof value);
  return value;
}

std::optional<int32_t> PropExtra::GetInt(size_t slot) const {
  int32_t value = 0;
  // The length is the whole check; no type is recorded. A slot set with SetFloat(1.0f) therefore
  // reads here as 1065353216.
  if (slot >= buffers.size() || buffers[slot].size() != sizeof value) return std::nullopt;
  std::memcpy(&value, buffers[slot].data(), sizeof value);
  return value;
}

std::optional<uint8_t> PropExtra::GetByte(size_t slot) const {
  if (slot >= buffers.size() || buffers[slot].size() != 1) return std::nullopt;
  return buffers[slot][0];
}

std::optional<Point3> PropExtra::GetPoint3(size_t slot) const {
  float v[3];
  if (slot >= buffers.size() || buffers[slot].size() != sizeof v) return std::nullopt;
  std::memcpy(v, buffers[slot].data(), sizeof v);
  return Point3{v[0], v[1], v[2]};
}

bool PropExtra::IsEmpty() const {
  // Slots are inspected one by one because growing the list creates empty ones: SetText with an
  // empty text in slot 3 leaves four slots and still counts as empty.
  for (const std::vector<uint8_t>& bytes : buffers) {
    if (!bytes.empty()) return false;
  }
  return true;
}

// The reference is good until the list grows again, so finish with it before asking for a higher
// slot.
std::vector<uint8_t>& PropExtra::Slot(size_t slot) {
  if (slot >= buffers.size()) buffers.resize(slot + 1);
  return buffers[slot];
}

int FindPropIndex(const std::vector<Prop>& props, int32_t id) {
  for (size_t i = 0; i < props.size(); ++i) {
    if (props[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Markers are not translated: -1 is stored as "-1", not as "(NOSEL)".
void SetPropValueInt(std::vector<Prop>& props, int32_t id, int32_t value) {
  const int index = FindPropIndex(props, id);
  if (index >= 0) props[index].value = std::to_string(value);
}

void SetPropValueFloat(std::vector<Prop>& props, int32_t id, float value) {
  const int index = FindPropIndex(props, id);
  if (index >= 0) props[index].value = FormatFixed(value, 6);
}

// The fallback covers a missing row, not an empty or "(NOSEL)" text, which goes to ParseCDouble as
// it is.
float GetPropValueFloat(const std::vector<Prop>& props, int32_t id, float fallback) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? fallback : static_cast<float>(ParseCDouble(props[index].value));
}

std::string GetPropValueText(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? std::string() : props[index].value;
}

uint32_t GetPropStyleMask(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  if (index < 0) return 0;
  uint32_t mask = 0;
  const std::string& value = props[index].value;
  // Stops at 32 characters because shifting a 32-bit value by 32 or more is undefined. The text
  // "0220" sets bits 1 and 2, giving 6.
  for (size_t i = 0; i < value.size() && i < 32; ++i) {
    if (value[i] == '2') mask |= 1u << i;
  }
  return mask;
}

void PutProp(std::vector<Prop>& props, Prop prop) {
  for (Prop& existing : props) {
    if (existing.id == prop.id) {
      // Replacing in place keeps the row's position in the list. The return is needed because
      // `prop` has been moved from and must not be appended as well.
      existing = std::move(prop);
      return;
    }
  }
  props.push_back(std::move(prop));
}

}  // namespace caldrix
