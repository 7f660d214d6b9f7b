#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small data and settings files made of key=value lines (the welcome screen's layout, the
// UI theme, graphics presets, the time-of-day presets, effect definitions). The file knows
// nothing of what keys and values mean: each user parses the value texts itself.

namespace caldrix {

class FileMgr;

class KeyValueFile {
 public:
  struct Entry {
    std::string Key;
    std::string Value;
    bool operator==(const Entry&) const = default;
  };

  // Appends the entries of a data path read through `files` (null: the program's data-file
  // manager), in either text form of the line streams. Empty lines are skipped; leading
  // spaces (not tabs) are skipped and a line then beginning with "//" is a comment. Every
  // other line needs an "=": the key is the text before the first one, the value the rest,
  // both trimmed of white space. Lines are read in pieces of at most 4095 characters. False
  // when the file cannot be opened (nothing added) or at a line without "=" (the entries
  // before it stay, the rest of the file is not read).
  bool Load(std::string_view path, FileMgr* files = nullptr);

  // Writes the entries as UTF-16LE with a byte-order mark, one "key=value" line each ended
  // by CR LF (comments and blank lines of an earlier version are gone). The file is replaced
  // whole or not at all: on failure (false) an existing file stays as it was.
  bool Save(std::string_view path) const;

  // The first entry whose key equals `key` ignoring case; null when none does.
  const Entry* Find(std::string_view key) const;

  // Each adds an entry at the end; an earlier entry of the same key stays and Find keeps
  // returning it.
  void Set(std::string_view key, std::string_view value);
  void SetFloat(std::string_view key, float value);  // "%.6f"
  void SetInt(std::string_view key, int32_t value);
  void SetUInt(std::string_view key, uint32_t value);
  void SetBool(std::string_view key, bool value);  // "0" or "1"

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace caldrix
