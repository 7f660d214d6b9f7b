#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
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

// `text` without the white space (blanks, tabs, line breaks) at both ends.
std::string_view TrimWhiteSpace(std::string_view text);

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

// The caption of a button or toggle with its icon: a caption that equals (ignoring case) one
// of the string-table texts of known commands ("Nápověda", "Editace bodů", "Edit
// Border<#2>" ...) gains the inline icon mark U+00FF and the icon's number before it (one
// entry: after it), the number negated for a disabled control; an index suffix "<#n>" is cut
// off and at most 79 characters kept. Any other caption comes back unchanged.
std::string AddCaptionIcon(std::string_view caption, bool disabled);

// The user interface registers where part 3 of a command text comes from (its tool-tip map).
// Until then part 3 is empty. Called once at start-up, before any window exists.
using ToolTipTextLookup = std::function<std::string(uint32_t id)>;
void SetToolTipTextLookup(ToolTipTextLookup lookup);

// `format` with its first "%d" replaced by `value` and each "%%" by "%": string-table texts
// that take one number ("Zbývající čas: %d {minuta|minuty|minut}") are filled this way, never
// through printf, so a stray "%s" in a text cannot read memory. Each plural group "{...|...}"
// becomes the form that `value` asks for (foundation/text/plural.h).
std::string FillNumberPlaceholder(std::string_view format, int64_t value);

// `format` with its first "%s" replaced by `text`, never through printf: a stray "%" in either
// cannot read memory.
std::string FillTextPlaceholder(std::string_view format, std::string_view text);

// `format` with its "%s" filled in order by `texts` (placeholders beyond them stay), never
// through printf; a filled text is not searched again, so a "%s" inside a name stays as typed.
std::string FillTextPlaceholders(std::string_view format,
                                 std::initializer_list<std::string_view> texts);

// String `formatId` with its "%s" filled with string `argumentId` ("Přidat %s" with an object
// name); id 0, or an id the table lacks, stands for an empty text.
std::string FormatResString(uint32_t formatId, uint32_t argumentId);

// At most `capacity` - 1 UTF-16 code units of `text` (the room a fixed text buffer of that
// many characters leaves beside its terminating zero), never splitting a character. A
// capacity of 0 or 1 gives an empty text.
std::string CopyStringLimited(std::string_view text, size_t capacity);

// The byte position of the first place where `pattern` occurs in `text`, compared without
// regard to case as names are compared (platform::EqualsNoCase); npos when it does not occur.
// An empty text never holds anything; an empty pattern is found at 0 in any other text.
size_t FindSubstringNoCase(std::string_view text, std::string_view pattern);

// A set of texts (data paths) without repeats that differ only in letter case; it keeps the
// spelling first inserted and iterates in case-insensitive order.
class NoCaseStringSet {
 public:
  // False when the set already holds the text ignoring case; otherwise adds it.
  bool Insert(std::string_view text);
  bool Contains(std::string_view text) const;
  size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  auto begin() const { return texts_.begin(); }
  auto end() const { return texts_.end(); }

 private:
  struct Less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::set<std::string, Less> texts_;
};

// Removes a numeric suffix from a name ("Oak_12" becomes "Oak"): while the name is longer
// than one character and ends with a digit, "-" or "_", that character goes; then trailing
// white space goes. A name ending in a letter ("Rose-2b") stays as it is.
void StripNumericSuffix(std::string& name);

// A packed colour (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31) with red, green and
// blue taken from sRGB to linear light by the power 2.2 (truncated, in single precision);
// alpha unchanged. 128 becomes 55.
uint32_t SrgbToLinearColor(uint32_t colour);

// `text` escaped for use inside a URL (a query value or a form field): every byte of its
// UTF-8 form outside the unreserved characters A-Z a-z 0-9 "-" "." "_" "~" becomes "%XX"
// (upper-case hexadecimal), so a typed "&", "=", "#" or "%" cannot add or change fields.
std::string UrlEscape(std::string_view text);

// The byte length of the UTF-8 character that starts at `at` (1 for a stray byte), never
// reaching past the end of `text`.
size_t Utf8CharacterLength(std::string_view text, size_t at);

// `text` (UTF-8 from outside: a network reply) without control characters, which no name
// holds and a design line cannot keep (a NUL, a line break): tabs, line and paragraph breaks
// become one blank each, every other character of U+0000..U+001F, U+007F..U+009F and U+2028,
// U+2029 is dropped, and so is a stray byte that starts no UTF-8 character.
std::string RemoveControlCharacters(std::string_view text);

}  // namespace caldrix
