#pragma once

#include <string>

namespace caldrix {

// The characters a number may be typed with in the user's locale (UTF-8): the locale's own
// digits, "0123456789", the monetary decimal separator ("." when the locale has none), with
// `withSeparators` also its monetary thousands separator ("," when none), and then "." and
// "," when they are still missing.
std::string GetLocaleDigits(bool withSeparators);

}  // namespace caldrix
