#pragma once

#include <string>
#include <string_view>

// English texts that come from data files and built-in tables (paper and scale names, combo
// items, names met in a design) are shown through the locale table
// "data\default\locale.txt": one entry per line, the English text, one or two tabs, the
// translation. Double quotes are removed from every line first (texts may be quoted and can
// never hold one); leading spaces, empty lines and lines beginning with "//" are skipped.

namespace caldrix {

inline constexpr std::string_view kLocaleTablePath = "data\\default\\locale.txt";

// The translation of `text` when the table has it as a key (compared exactly, case
// included; the translation may be empty); otherwise `text` itself. Loads the table on first
// use.
std::string Localize(std::string_view text);

// Fills the table once per run from the data-file manager. Until the manager exists it does
// nothing, so a later call tries again; a missing file leaves the table empty for the run.
// A line that does not split into exactly two texts is logged as
// "Ignoring invalid entry in data\default\locale.txt, line <n>"; of two lines with the same
// English text the later wins.
void LoadLocaleTable();

// Forgets the table so that the next use loads it again (tests).
void ResetLocaleTable();

}  // namespace caldrix
