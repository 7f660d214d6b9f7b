#include "objects/rowvalues.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"

namespace caldrix {

float RowValueNumber(std::string_view text) { return RowValueNumberOr(text, 0.0f); }

float RowValueNumberOr(std::string_view text, float fallback) {
  const double value = ParseCDouble(text);
  return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

float RowValueRaw(std::string_view text) { return static_cast<float>(ParseCDouble(text)); }

int32_t RowValueWhole(std::string_view text) {
  return static_cast<int32_t>(std::clamp<int64_t>(ParseCInteger(text), INT32_MIN, INT32_MAX));
}

const Prop* FindRowOf(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? nullptr : &props[static_cast<size_t>(index)];
}

const std::string* FindRowValueOf(const std::vector<Prop>& props, int32_t id) {
  const Prop* row = FindRowOf(props, id);
  return row ? &row->value : nullptr;
}

void RemoveRowOf(std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  if (index >= 0) props.erase(props.begin() + index);
}

Prop CaptionedCheckRow(int32_t id, bool value, uint32_t caption) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(caption));
}

}  // namespace caldrix
