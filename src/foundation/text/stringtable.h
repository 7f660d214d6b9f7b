#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// The program's numbered user-visible texts. They live in "data/strings/" under the program
// folder as UTF-8 text files, each line "<number><TAB><text>"; in the text "\n" stands for a
// line break, "\t" for a tab and "\\" for a backslash. Empty lines and lines starting with
// "#" are comments. Every "*.txt" file of the folder is read, in name order, so each part of
// the program can keep its texts in a file of its own.

namespace caldrix {

class StringTable {
 public:
  StringTable();
  ~StringTable();
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;

  // Reads every "*.txt" file of `folder` into the table (texts already there stay). False,
  // with one log line, when the folder cannot be read or holds no text file. Problems inside a
  // file (a malformed line, a number given twice) are logged with file and line; the rest of
  // the file is still read and the first text of a number wins.
  bool LoadFolder(const std::filesystem::path& folder);

  // Reads the lines of one file's content; `sourceName` names it in log lines. Returns the
  // number of texts added.
  size_t LoadText(std::string_view content, std::string_view sourceName);

  // The text of `id`, or null when the table has none.
  const std::string* Find(uint32_t id) const;

  // The text of `id`. Id 0 is the empty text. A number the table lacks gives the empty text
  // and one log line naming the number (once per number), so a missing text shows as a gap
  // in the interface and a clear line in the log, never a failure.
  std::string Get(uint32_t id) const;

  size_t Size() const;
  void Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The program's table. Start-up fills it from "<program folder>/data/strings" before any
// window exists; after that it is only read, from any thread.
StringTable& GetStringTable();

// Fills the program's table from the "data/strings" folder of `programFolder`.
bool LoadStringTable(const std::filesystem::path& programFolder);

// Text `id` of the program's table (see `StringTable::Get`).
std::string GetResString(uint32_t id);
// Text `id` up to its first line break: the name of a command whose text also holds its tool
// tip and help-bar text. Empty for id 0.
std::string GetStringFirstLine(uint32_t id);

}  // namespace caldrix
