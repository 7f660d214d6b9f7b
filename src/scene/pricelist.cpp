/*
 * Converts a price list between its entries in memory and tab-separated lines, and looks prices up
 * by category and key. LoadFile chooses the stream and drops a title line, then Load splits,
 * filters and normalizes what follows; Save leaves out entries with neither a price nor a
 * description of their own. Load, Find and SetPriceEntry all ignore letter case in the two lookup
 * fields, and where a pair occurs twice the first entry counts. Prices stay text inside the
 * entries: PriceText and PriceValue convert them, and the locale form is tried only when the
 * locale-free one does not fit.
 */
#include "scene/pricelist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/datastream.h"
#include "persist/filestream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kEndLine = "[End]";
// Lines are read in pieces of this many characters and joined: a line is taken whole,
// however long.
constexpr size_t kLineCapacity = 4097;

// Entries made in code may hold fewer than the four fields.
std::string_view PriceField(const PriceList::Entry& entry, size_t i) {
  return i < entry.size() ? std::string_view(entry[i]) : std::string_view();
}

// A field as it may stand between tabs on one line.
void AppendPriceField(std::string& line, std::string_view field) {
  for (char c : field) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

// The whole text must be one plain finite number. "12.5" passes; "12,5" stops at the comma with
// ptr short of the end, and "1e3" fails as well because the fixed format takes no exponent.
bool ParseInvariantPrice(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A price text in another form than the locale-free one, when it holds a number at all.
bool IsLocalePriceText(std::string_view text) {
  double value = 0.0;
  if (text.empty() || ParseInvariantPrice(text, value)) return false;
  // One digit is enough even when the value is zero, so "0,00" is still normalized. A text without
  // digits counts only if the locale parser gets something other than zero from it.
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
         ParseLocaleNumber(text) != 0.0f;
}

bool EntrySaysSomething(const PriceList::Entry& entry) {
  const std::string_view key = PriceField(entry, PriceList::kKey);
  const std::string_view description = PriceField(entry, PriceList::kDescription);
  return (!description.empty() && description != key) ||
         PriceList::PriceValue(PriceField(entry, PriceList::kPrice)) != 0.0;
}

// The shortest text depends on the type, so a float must not be widened first: 0.1f gives "0.1",
// but the same value as a double gives "0.10000000149011612".
template <typename Number>
std::string FixedPriceText(Number value) {
  // Infinity and NaN would come out as words that ParseInvariantPrice rejects when the list is
  // read again.
  if (!std::isfinite(value)) return "0";
  // Room for the largest double written without an exponent.
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string PriceList::PriceText(double price) { return FixedPriceText(price); }

double PriceList::PriceValue(std::string_view text) {
  double value = 0.0;
  if (text.empty() || ParseInvariantPrice(text, value)) return value;
  return ParseLocaleNumber(text);
}

const PriceList::Entry* PriceList::Find(std::string_view category, std::string_view key) const {
  for (const Entry& entry : entries) {
    if (platform::EqualsNoCase(PriceField(entry, kCategory), category) &&
        platform::EqualsNoCase(PriceField(entry, kKey), key))
      return &entry;
  }
  return nullptr;
}

void PriceList::SetPriceEntry(std::string_view category, std::string_view key,
                              std::string_view description, double price) {
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
    return platform::EqualsNoCase(PriceField(e, kCategory), category) &&
           platform::EqualsNoCase(PriceField(e, kKey), key);
  });
  if (entry == entries.end()) {
    entries.push_back({std::string(category), std::string(key), "", ""});
    // push_back may move the vector's storage, so the old iterator is no longer valid and the new
    // entry is looked up from the end.
    entry = entries.end() - 1;
  }
  if (entry->size() < kFields) entry->resize(kFields);
  (*entry)[kDescription] = description;
  (*entry)[kPrice] = PriceText(price);
}

bool PriceList::Save(DataStream& stream) const {
  bool whole = true;
  std::string line;
  for (const Entry& entry : entries) {
    // An entry passed over here is gone after the next Load: Find then returns null for it instead
    // of an entry priced 0.
    if (!EntrySaysSomething(entry)) continue;
    line.clear();
    // Running to at least kFields keeps the tab count right for short entries: {"Stone", "Slab",
    // "Grey"} is written with a closing tab for its missing price.
    for (size_t i = 0; i < std::max(entry.size(), kFields); ++i) {
      if (i > 0) line += '\t';
      if (i >= entry.size()) continue;
      if (i == kDescription && entry[i] == PriceField(entry, kKey)) continue;
      AppendPriceField(line, entry[i]);
    }
    stream.WriteLine(line);
    if (stream.HadWriteError()) whole = false;
  }
  stream.WriteLine(kEndLine);
  return whole && !stream.HadWriteError();
}

void PriceList::Load(DataStream& stream, uint64_t end) {
  entries.clear();
  std::string line;
  std::string piece;
  std::unordered_set<std::string> seen;
  // The default `end` of UINT64_MAX becomes the stream's size here, so both loops below need only
  // one limit.
  end = std::min(stream.Size(), end);
  while (stream.Tell() < end) {
    stream.ReadLine(line, kLineCapacity);
    while (stream.LastLineCut() && stream.Tell() < end) {
      stream.ReadLine(piece, kLineCapacity);
      line += piece;
    }
    if (platform::EqualsNoCase(line, kEndLine)) break;
    if (line.empty()) continue;
    Entry entry;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      entry.push_back(
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (entry.size() < kFields) entry.resize(kFields);
    if (entry[kCategory].empty() || entry[kKey].empty()) continue;
    // The tab keeps the pair unambiguous, since no field can contain one after the split: "ab"
    // with "c" and "a" with "bc" give different keys.
    if (!seen.insert(platform::NoCaseKey(entry[kCategory]) + '\t' +
                     platform::NoCaseKey(entry[kKey]))
             .second)
      continue;
    if (entry[kDescription].empty()) entry[kDescription] = entry[kKey];
    // The locale form reads with single precision: its shortest text is the price as typed.
    if (IsLocalePriceText(entry[kPrice]))
      entry[kPrice] = FixedPriceText(ParseLocaleNumber(entry[kPrice]));
    entries.push_back(std::move(entry));
  }
}

bool PriceList::LoadFile(std::string_view path, bool header) {
  entries.clear();
  std::unique_ptr<DataStream> stream;
  if (SuperFileMgr* files = GetSuperFileMgr()) {
    stream = files->Open(path, TextMode::kDetect);
  } else {
    auto file = std::make_unique<FileStream>();
    if (file->Open(path, FileStream::kRead, TextMode::kDetect)) stream = std::move(file);
  }
  if (!stream) return false;
  if (header) {
    std::string line;
    // A title line longer than one piece has to be used up completely, or its tail would reach
    // Load as if it were an entry.
    do stream->ReadLine(line, kLineCapacity);
    while (stream->LastLineCut() && stream->Tell() < stream->Size());
  }
  Load(*stream);
  return true;
}

}  // namespace caldrix
