/*
 * Splits, resolves and fills small texts, several of them taken from the string table. The one
 * state kept between calls is the tool-tip lookup, which SetToolTipTextLookup stores and
 * GetCommandTextPart calls, both under the same mutex. Results are handed back as strings of their
 * own, so they outlive the views passed in.
 */
#include "foundation/textutils.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "foundation/numbertext.h"
#include "foundation/stringtable.h"
#include "platform/text.h"

namespace caldrix {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::mutex toolTipMutex;
ToolTipTextLookup toolTipLookup;

}  // namespace

void SplitString(std::string_view text, std::vector<std::string>& list, char separator) {
  if (text.empty()) return;
  for (;;) {
    const size_t at = text.find(separator);
    // Added before the exit test, so the text after the last separator counts too: "a,b," split at
    // commas gives "a", "b" and an empty part.
    list.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  for (std::string& part : list) part = std::string(Trim(part));
}

std::string ResolveTextRef(std::string_view text, uint32_t* id) {
  if (!text.empty() && text[0] == '#') {
    const int64_t number = ParseCInteger(text.substr(1));
    // Negative numbers and those beyond 32 bits become 0 instead of wrapping round to another
    // string's number.
    const uint32_t n = number > 0 && number <= std::numeric_limits<uint32_t>::max()
                           ? static_cast<uint32_t>(number)
                           : 0;
    if (id) *id = n;
    return GetResString(n);
  }
  if (id) {
    *id = 0;
    for (uint32_t candidate : {6286u, 6683u, 10793u}) {
      const std::string* known = GetStringTable().Find(candidate);
      if (known && platform::EqualsNoCase(*known, text)) {
        *id = candidate;
        break;
      }
    }
  }
  return std::string(text);
}

std::string FormatHashNumber(uint32_t id) { return "#" + std::to_string(id); }

std::string GetCommandTextPart(int part, uint32_t id) {
  if (part == 3) {
    // The lock stays held while the lookup runs, so a lookup must not ask for part 3 or register a
    // new one: std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(toolTipMutex);
    return toolTipLookup ? toolTipLookup(id) : std::string();
  }
  if (part < 0 || part > 2) part = 0;
  std::string_view text;
  // Owns the characters that `text` views. For part 2 of "Open\nOpens a file" the loop drops one
  // line, finds no further break and keeps "Opens a file".
  const std::string whole = GetResString(id);
  text = whole;
  for (int line = 0; line < part; ++line) {
    const size_t at = text.find('\n');
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return std::string(text.substr(0, text.find('\n')));
}

void SetToolTipTextLookup(ToolTipTextLookup lookup) {
  std::lock_guard<std::mutex> lock(toolTipMutex);
  toolTipLookup = std::move(lookup);
}

std::string FillNumberPlaceholder(std::string_view format, int64_t value) {
  std::string text(format);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

size_t Utf8CharacterLength(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // The lead byte tells the length: 0xC3 gives 2, while a continuation byte from 0x80 to 0xBF
  // gives 1.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - at);
}

}  // namespace caldrix
