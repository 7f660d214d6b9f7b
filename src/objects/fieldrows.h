#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"

namespace caldrix {

// Property rows that are one field of the object each, as tables of (row id, member): the
// kinds with many such rows read and write them all one way instead of a case a row.
template <class Kind>
struct BoolFieldRow {
  int32_t id;
  bool Kind::*member;
};

// A number row; a value typed outside [minimum, maximum] is brought back into it.
template <class Kind>
struct FloatFieldRow {
  int32_t id;
  float Kind::*member;
  float minimum = -std::numeric_limits<float>::infinity();
  float maximum = std::numeric_limits<float>::infinity();
};

template <class Kind>
struct IntFieldRow {
  int32_t id;
  int32_t Kind::*member;
};

template <class Kind>
struct TextFieldRow {
  int32_t id;
  std::string Kind::*member;
};

template <class Kind>
struct FieldRows {
  std::span<const BoolFieldRow<Kind>> bools;
  std::span<const FloatFieldRow<Kind>> floats;
  std::span<const IntFieldRow<Kind>> ints;
  std::span<const TextFieldRow<Kind>> texts;

  // Row `id`'s text: a flag as "1"/"0", a number with six decimals. False when no table
  // holds the row.
  bool Get(const Kind& object, int32_t id, std::string& value) const {
    for (const BoolFieldRow<Kind>& row : bools)
      if (row.id == id) {
        value = object.*row.member ? "1" : "0";
        return true;
      }
    for (const FloatFieldRow<Kind>& row : floats)
      if (row.id == id) {
        value = FormatFixed(object.*row.member, 6);
        return true;
      }
    for (const IntFieldRow<Kind>& row : ints)
      if (row.id == id) {
        value = std::to_string(object.*row.member);
        return true;
      }
    for (const TextFieldRow<Kind>& row : texts)
      if (row.id == id) {
        value = object.*row.member;
        return true;
      }
    return false;
  }

  // Row `id` set from `value`: a flag is on for a whole number above 0; a number that is not
  // finite as a float leaves the field as it was (a text that is no number reads as 0). False
  // when no table holds the row.
  bool Set(Kind& object, int32_t id, const std::string& value) const {
    for (const BoolFieldRow<Kind>& row : bools)
      if (row.id == id) {
        object.*row.member = ParseCInteger(value) > 0;
        return true;
      }
    for (const FloatFieldRow<Kind>& row : floats)
      if (row.id == id) {
        const float number = static_cast<float>(ParseCDouble(value));
        if (std::isfinite(number))
          object.*row.member = ClampNumber(number, row.minimum, row.maximum);
        return true;
      }
    for (const IntFieldRow<Kind>& row : ints)
      if (row.id == id) {
        object.*row.member = ParseRowInt(value);
        return true;
      }
    for (const TextFieldRow<Kind>& row : texts)
      if (row.id == id) {
        object.*row.member = value;
        return true;
      }
    return false;
  }

 private:
  static int32_t ParseRowInt(const std::string& value) {
    const int64_t number = ParseCInteger(value);
    return static_cast<int32_t>(number < INT32_MIN   ? INT32_MIN
                                : number > INT32_MAX ? INT32_MAX
                                                     : number);
  }
};

}  // namespace caldrix
