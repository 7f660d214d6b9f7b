/*
 * Joins the locale's digits and separators into one string, native digits first; ASCII native
 * digits therefore appear twice.
 */
#include "foundation/text/localedigits.h"

#include "platform/locale.h"

namespace caldrix {

std::string GetLocaleDigits(bool withSeparators) {
  const platform::LocaleNumberSymbols symbols = platform::GetLocaleNumberSymbols();
  std::string digits = symbols.nativeDigits + "0123456789";
  digits += symbols.monetaryDecimalSeparator.empty() ? "." : symbols.monetaryDecimalSeparator;
  if (withSeparators) {
    digits += symbols.monetaryThousandsSeparator.empty() ? "," : symbols.monetaryThousandsSeparator;
  }
  // With "," as decimal separator and no thousands separator requested, only "." is added here.
  if (digits.find('.') == std::string::npos) digits += '.';
  if (digits.find(',') == std::string::npos) digits += ',';
  return digits;
}

}  // namespace caldrix
