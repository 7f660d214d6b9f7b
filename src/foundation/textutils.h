#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Small text services shared by many parts of the program: lists in one text, references to
// the string table, and the parts of a command text.

namespace caldrix {

// Appends the parts of `text` separated by `separator` to `list` (adjacent separators give
// empty parts), then trims white space from both ends of every entry of the list, including
// entries it held before. Nothing is appended for an empty text.
void SplitString(std::string_view text, std::vector<std::string>& list, char separator);

// A caption or property value "#<n>" stands for string n of the string table: the result is
// that text (empty for n = 0 or a text after "#" that is not a number) and `id`, when given,
// receives n. Any other text comes back unchanged, and `id` receives the number of the first
// of the strings 6286, 6683 and 10793 whose text equals it ignoring case, else 0.
std::string ResolveTextRef(std::string_view text, uint32_t* id = nullptr);

// The reference form "#<id>" that ResolveTextRef reads.
std::string FormatHashNumber(uint32_t id);

// A command's string-table text holds up to three lines: name, tool tip and status-bar text.
// Parts 0, 1 and 2 give that line (a missing line gives the last one present); part 3 the
// tool-tip text registered for the id (see SetToolTipTextLookup); other parts act as part 0.
std::string GetCommandTextPart(int part, uint32_t id);

// The user interface registers where part 3 of a command text comes from (its tool-tip map).
// Until then part 3 is empty. Called once at start-up, before any window exists.
using ToolTipTextLookup = std::function<std::string(uint32_t id)>;
void SetToolTipTextLookup(ToolTipTextLookup lookup);

// `format` with its first "%d" replaced by `value`: string-table texts that take one number
// ("Zbývající čas: %d minut") are filled this way, never through printf, so a stray "%s"
// in a text cannot read memory.
std::string FillNumberPlaceholder(std::string_view format, int64_t value);

// The byte length of the UTF-8 character that starts at `at` (1 for a stray byte), never
// reaching past the end of `text`.
size_t Utf8CharacterLength(std::string_view text, size_t at);

}  // namespace caldrix
