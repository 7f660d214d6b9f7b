#pragma once

#include <string>
#include <string_view>

namespace caldrix::test {

// What is wrong with one text a user reads, or empty: a name of a product that no user of
// this edition knows, or English words that once stood untranslated among the labels. Web
// addresses are skipped; keys of the help bar ("$BAR"), names with digits or "_" and markup
// between "<" and ">" are no words.
std::string ProgramTextFaults(std::string_view text);

}  // namespace caldrix::test
