#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

// An INI file read the way the Windows profile functions read the installation files
// ("default.ini", "options.ini"): "[Section]" lines, "key=value" lines, ";" comments. Names
// are compared without case; key and value are trimmed and a value wrapped in double quotes
// loses them; the first entry of a name wins; other lines are ignored. No escape sequences:
// a value "D:\temp" is that text. UTF-16LE with a byte-order mark, UTF-8 (with or without
// its mark) or ANSI (Windows-1250) text.
class IniFile {
 public:
  // Replaces what was read before. False when the file cannot be read (nothing is held).
  bool Read(const std::filesystem::path& file);
  // Reads the text of a file (tests).
  void Parse(std::string_view bytes);

  // The value of `key` in `section`; nothing when absent.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Entry> entries_;
};

}  // namespace caldrix
