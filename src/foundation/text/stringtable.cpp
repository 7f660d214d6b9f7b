/*
 * Loads numbered texts from files into a hash map and serves them by number. LoadFolder collects
 * and sorts the files, then passes their contents to LoadText, which parses, unescapes and stores
 * the lines. The free functions work on one shared table. Lookups take no lock on the texts, so
 * loading and Clear must not overlap with them; the mutex guards just the record of missing
 * numbers.
 */
#include "foundation/text/stringtable.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/log.h"
#include "platform/text.h"

namespace caldrix {

struct StringTable::Impl {
  std::unordered_map<uint32_t, std::string> texts;
  // Numbers already reported missing: a lasting condition is said once.
  mutable std::mutex reportedMutex;
  // Mutable because Get is const but still has to record what it reported; reportedMutex guards
  // it.
  mutable std::unordered_set<uint32_t> reported;
};

StringTable::StringTable() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to destroy it.
StringTable::~StringTable() = default;

namespace {

// Undoes the escapes of a stored text. An unknown escape keeps its backslash, so a text
// with a stray backslash still shows as written.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is copied like an ordinary character.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else if (next == '\\') {
      out += '\\';
    } else {
      // Only the backslash is written and i is not moved past the next character, so the next pass
      // copies that one: "\q" stays "\q".
      out += '\\';
      continue;
    }
    ++i;
  }
  return out;
}

}  // namespace

size_t StringTable::LoadText(std::string_view content, std::string_view sourceName) {
  // A byte order mark left in place would keep the number on the first line from parsing.
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  const std::string name(sourceName);
  size_t added = 0;
  size_t lineNumber = 0;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;

    const size_t tab = line.find('\t');
    uint32_t id = 0;
    // The number has to fill the whole field up to the tab, so "12a" is refused, as is a value
    // beyond 32 bits. Zero is refused because Get reserves it for the empty text.
    const char* numberEnd = line.data() + (tab == std::string_view::npos ? line.size() : tab);
    auto [ptr, ec] = std::from_chars(line.data(), numberEnd, id);
    if (tab == std::string_view::npos || ec != std::errc() || ptr != numberEnd || id == 0) {
      LogWarning("String table %s:%zu: expected \"<number><TAB><text>\" with a number from 1",
                 name.c_str(), lineNumber);
      continue;
    }
    std::string text = Unescape(line.substr(tab + 1));
    // Cleaning runs after unescaping; a text that was not valid UTF-8 is reported, but its cleaned
    // form is still stored.
    std::string clean = platform::SanitizeUtf8(text);
    if (clean != text)
      LogWarning("String table %s:%zu: text %u is not valid UTF-8", name.c_str(), lineNumber, id);
    // emplace leaves an existing entry alone, so the first text also wins across files and across
    // repeated loads.
    if (!impl_->texts.emplace(id, std::move(clean)).second) {
      LogWarning("String table %s:%zu: number %u is given twice; the first text is kept",
                 name.c_str(), lineNumber, id);
      continue;
    }
    ++added;
  }
  return added;
}

bool StringTable::LoadFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // A failed open or step leaves ec set, which ends the walk and makes the check below reject the
  // folder, even if some files were already found.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec || files.empty()) {
    LogError("String table: no text files in %s", folder.string().c_str());
    return false;
  }
  // Directory order is unspecified; sorting makes it predictable which file wins when two give the
  // same number.
  std::sort(files.begin(), files.end());
  bool allRead = true;
  for (const fs::path& file : files) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    // Inserting a stream buffer that yields no characters sets the fail bit, hence the size check
    // that tells an empty file from an unreadable one. One unreadable file makes the result false,
    // yet the others are still loaded.
    if (!stream.is_open() || !(content << stream.rdbuf())) {
      // An empty file also lands here; it holds no texts either way.
      if (fs::file_size(file, ec) == 0 && !ec) continue;
      LogError("String table: cannot read %s", file.string().c_str());
      allRead = false;
      continue;
    }
    LoadText(content.str(), file.filename().string());
  }
  return allRead;
}

const std::string* StringTable::Find(uint32_t id) const {
  // The returned pointer survives later insertions, since unordered_map does not move its elements
  // when it rehashes; Clear invalidates it.
  auto it = impl_->texts.find(id);
  return it == impl_->texts.end() ? nullptr : &it->second;
}

std::string StringTable::Get(uint32_t id) const {
  if (id == 0) return {};
  if (const std::string* text = Find(id)) return *text;
  {
    // The insert under the lock decides which thread reports a number first; the lock is released
    // before logging.
    std::lock_guard<std::mutex> lock(impl_->reportedMutex);
    if (!impl_->reported.insert(id).second) return {};
  }
  LogWarning("String %u is missing from the string table", id);
  return {};
}

size_t StringTable::Size() const { return impl_->texts.size(); }

void StringTable::Clear() {
  impl_->texts.clear();
  // Forgetting the reported numbers lets a number still missing after a reload be logged again.
  std::lock_guard<std::mutex> lock(impl_->reportedMutex);
  impl_->reported.clear();
}

StringTable& GetStringTable() {
  static StringTable table;
  return table;
}

bool LoadStringTable(const std::filesystem::path& programFolder) {
  return GetStringTable().LoadFolder(programFolder / "data" / "strings");
}

std::string GetResString(uint32_t id) { return GetStringTable().Get(id); }

std::string GetStringFirstLine(uint32_t id) {
  if (id == 0) return {};
  std::string text = GetResString(id);
  if (const size_t end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace caldrix
