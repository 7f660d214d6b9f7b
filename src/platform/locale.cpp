#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <QLocale>
#include <QString>
#include <cmath>
#include <mutex>

namespace caldrix::platform {

namespace {

std::mutex overrideMutex;
std::string overrideName;  // empty: the system's locale

std::string LocaleOverride() {
  std::lock_guard<std::mutex> lock(overrideMutex);
  return overrideName;
}

QLocale UserQLocale() {
  const std::string name = LocaleOverride();
  if (name.empty()) return QLocale::system();
  return QLocale(QString::fromStdString(name.substr(0, name.find('.'))));
}

// The monetary separators of the C library's locale of that name ("" for the environment's).
// A private locale object keeps this independent of the process locale and thread-safe.
bool ReadMonetarySeparators(const std::string& name, std::string& decimal, std::string& thousands) {
  std::string candidates[2] = {name, {}};
  if (!name.empty() && name.find('.') == std::string::npos) {
    candidates[0] = name + ".UTF-8";
    candidates[1] = name;
  }
  for (const std::string& candidate : candidates) {
    if (candidate.empty() && !name.empty()) continue;
    locale_t handle = newlocale(LC_MONETARY_MASK | LC_CTYPE_MASK, candidate.c_str(), locale_t{});
    if (!handle) continue;
    const std::string codeset = nl_langinfo_l(CODESET, handle);
    const bool utf8 = codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
    if (utf8) {
      decimal = nl_langinfo_l(MON_DECIMAL_POINT, handle);
      thousands = nl_langinfo_l(MON_THOUSANDS_SEP, handle);
    }
    freelocale(handle);
    if (utf8) return true;
  }
  return false;
}

}  // namespace

LocaleNumberSymbols GetLocaleNumberSymbols() {
  const QLocale locale = UserQLocale();
  LocaleNumberSymbols symbols;
  symbols.decimalSeparator = locale.decimalPoint().toStdString();
  symbols.thousandsSeparator = locale.groupSeparator().toStdString();
  const QString zero = locale.zeroDigit();
  // Decimal digits are ten consecutive code points in every script Unicode knows.
  const char32_t zeroCode = zero.isEmpty() ? U'0' : zero.toUcs4().value(0, U'0');
  for (char32_t digit = zeroCode; digit < zeroCode + 10; ++digit)
    symbols.nativeDigits += QString::fromUcs4(&digit, 1).toStdString();
  if (!ReadMonetarySeparators(LocaleOverride(), symbols.monetaryDecimalSeparator,
                              symbols.monetaryThousandsSeparator)) {
    symbols.monetaryDecimalSeparator = symbols.decimalSeparator;
    symbols.monetaryThousandsSeparator = symbols.thousandsSeparator;
  }
  return symbols;
}

std::string FormatLocaleNumberText(double value, bool currency) {
  if (!std::isfinite(value)) return {};
  const QLocale locale = UserQLocale();
  const QString text = currency ? locale.toCurrencyString(value) : locale.toString(value, 'f', 2);
  return text.toStdString();
}

void SetUserLocale(std::string_view name) {
  std::lock_guard<std::mutex> lock(overrideMutex);
  overrideName = std::string(name);
}

}  // namespace caldrix::platform
