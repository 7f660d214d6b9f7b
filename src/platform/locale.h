#pragma once

#include <string>
#include <string_view>

// The user's locale for the texts that show numbers and money the way the user writes them
// (material and price lists, typed amounts). Files never use any of this: their numbers are
// locale-free.

namespace caldrix::platform {

// Separators and digits of the user's locale, as UTF-8. A separator that the locale leaves
// empty stays empty; callers pick their own default.
struct LocaleNumberSymbols {
  std::string decimalSeparator;
  std::string thousandsSeparator;
  std::string monetaryDecimalSeparator;
  std::string monetaryThousandsSeparator;
  // The locale's ten digits 0 to 9, one after another ("0123456789" for most locales).
  std::string nativeDigits;
};

// Read at each call, so a change of the user locale takes effect at once. Everything comes
// from Qt's locale data, which also formats the texts below: the monetary separators are the
// ones its currency format uses, which are its number separators.
LocaleNumberSymbols GetLocaleNumberSymbols();

// `value` in the user locale's number format with its grouping and two decimals, or, when
// `currency` is set, in its currency format with its currency symbol. Empty for a value that
// is not finite.
std::string FormatLocaleNumberText(double value, bool currency);

// Makes the named locale ("cs_CZ", "cs_CZ.UTF-8", "en_US") the user locale of the functions
// above; an empty name goes back to the system's (the environment's LC_ALL, LC_NUMERIC, LANG).
// Thread-safe.
void SetUserLocale(std::string_view name);

// The two- or three-letter ISO 639 name of the user's interface language ("cs", "en"); empty
// for the "C" locale, which names no language.
std::string UserInterfaceLanguage();

}  // namespace caldrix::platform
