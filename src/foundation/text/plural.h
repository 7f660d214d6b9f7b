#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Plural forms of the program's language. Czech has three forms for whole numbers (1 rok,
// 2 to 4 roky, 0 and 5 or more let: also 21 let and 102 let) and a fourth for a number shown
// with decimals (1,5 roku). String-table texts carry the forms as a group "{rok|roky|let}" or
// "{rok|roky|let|roku}"; the number decides which one the user reads.

namespace caldrix {

enum class PluralCategory : uint8_t { kOne, kFew, kMany, kFraction };

// The category of a whole number; a negative number takes the category of its magnitude.
PluralCategory CzechPluralCategory(int64_t count);
// The category of `value` as it is shown with `decimals` digits after the point: a value that
// shows no digit other than 0 after the point counts as the whole number it rounds to.
PluralCategory CzechPluralCategory(double value, int decimals);

// The form of `category` among the forms of a group text "one|few|many|fraction" (the braces
// may be there or not). A missing fraction form falls back to the few form (the genitive
// singular, which it is for most words), a missing few or many form to the one before it.
std::string PluralForm(std::string_view forms, PluralCategory category);

// `text` with every group "{...|...}" replaced by its form of `category`; braces that hold no
// "|" stay as they are.
std::string ResolvePluralGroups(std::string_view text, PluralCategory category);

}  // namespace caldrix
