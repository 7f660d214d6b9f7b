#include "persist/localize.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/log.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"

namespace caldrix {

namespace {

constexpr size_t kLocaleLineCapacity = 2048;

struct LocaleTable {
  std::mutex mutex;
  bool attempted = false;
  std::map<std::string, std::string, std::less<>> translations;
};

LocaleTable& Table() {
  static LocaleTable table;
  return table;
}

std::string_view TrimLocalePart(std::string_view text) {
  constexpr std::string_view kWhite = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The parts of one line of the table (`line` is changed; the parts point into it): none for
// an empty or comment line, any number other than two for a malformed one.
std::vector<std::string_view> SplitEntry(std::string& line) {
  std::erase(line, '"');
  std::string_view text(line);
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
  if (text.empty() || text.starts_with("//")) return {};
  // Two adjacent tabs count as one separator (one pass, left to right): the English text
  // and its translation may be lined up with a second tab, never more.
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    joined.push_back(text[i]);
    if (text[i] == '\t' && i + 1 < text.size() && text[i + 1] == '\t') ++i;
  }
  line = std::move(joined);
  std::vector<std::string_view> parts;
  std::string_view rest(line);
  for (;;) {
    const size_t tab = rest.find('\t');
    parts.push_back(TrimLocalePart(rest.substr(0, tab)));
    if (tab == std::string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  return parts;
}

// Called with the table's lock held.
void LoadLocked(LocaleTable& table) {
  if (table.attempted) return;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return;
  table.attempted = true;
  std::unique_ptr<DataStream> stream = files->Open(kLocaleTablePath, TextMode::kDetect);
  if (!stream) return;
  std::string line;
  int lineNumber = 0;
  while (stream->Tell() < stream->Size()) {
    stream->ReadLine(line, kLocaleLineCapacity);
    ++lineNumber;
    const std::vector<std::string_view> parts = SplitEntry(line);
    if (parts.empty()) continue;  // an empty or comment line
    if (parts.size() == 2) {
      table.translations.insert_or_assign(std::string(parts[0]), std::string(parts[1]));
    } else {
      LogMessage("Ignoring invalid entry in %s, line %d", std::string(kLocaleTablePath).c_str(),
                 lineNumber);
    }
  }
}

}  // namespace

void LoadLocaleTable() {
  LocaleTable& table = Table();
  std::lock_guard lock(table.mutex);
  LoadLocked(table);
}

std::string Localize(std::string_view text) {
  LocaleTable& table = Table();
  std::lock_guard lock(table.mutex);
  LoadLocked(table);
  if (!text.empty()) {
    const auto found = table.translations.find(text);
    if (found != table.translations.end()) return found->second;
  }
  return std::string(text);
}

void ResetLocaleTable() {
  LocaleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.attempted = false;
  table.translations.clear();
}

}  // namespace caldrix
