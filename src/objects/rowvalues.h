#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

// What a kind reads from the rows a page, a tool or a template hands back, as the kinds have
// always read them.

// The number a row's text starts with (0 when it starts with none); 0 for NaN and infinities.
float RowValueNumber(std::string_view text);
// The same, with `fallback` for NaN and infinities (text that starts with no number is 0).
float RowValueNumberOr(std::string_view text, float fallback);
// The number a row's text starts with as it reads, NaN and infinities kept (0 when it starts
// with none): for the kinds whose rows have always taken it so.
float RowValueRaw(std::string_view text);
// The whole number a row's text holds, held within int32_t's range.
int32_t RowValueWhole(std::string_view text);

// The row with `id` among `props`; null when there is none.
const Prop* FindRowOf(const std::vector<Prop>& props, int32_t id);
// The value text of the row with `id` among `props`; null when there is none.
const std::string* FindRowValueOf(const std::vector<Prop>& props, int32_t id);

// Removes the row with `id` from `props` (the first, should there be more); nothing without one.
void RemoveRowOf(std::vector<Prop>& props, int32_t id);

// A check row ticked when `value` is, captioned by the string table's text `caption`.
Prop CaptionedCheckRow(int32_t id, bool value, uint32_t caption);

}  // namespace caldrix
