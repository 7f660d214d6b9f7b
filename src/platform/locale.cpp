#include "platform/locale.h"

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
  // Money texts are formatted by the same locale data with these separators (see
  // FormatLocaleNumberText), so an amount editor that accepts them accepts every character of
  // an amount the program shows. Another source (the C library's LC_MONETARY) may group with
  // another character than the one in the formatted text.
  symbols.monetaryDecimalSeparator = symbols.decimalSeparator;
  symbols.monetaryThousandsSeparator = symbols.thousandsSeparator;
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

std::string UserInterfaceLanguage() {
  const QLocale locale = UserQLocale();
  if (locale.language() == QLocale::C) return {};
  const std::string name = locale.name().toStdString();  // "cs_CZ"
  return name.substr(0, name.find('_'));
}

}  // namespace caldrix::platform
