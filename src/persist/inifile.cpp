/*
 * Turns the bytes of an INI file into a flat list of section, key and value texts and answers
 * look-ups from it. Read hands a file's bytes to Parse, which decodes the whole text to UTF-8 and
 * then walks it line by line, carrying the current section along. Get scans the list in file
 * order, so a repeated name yields its earliest value.
 */
#include "persist/inifile.h"

#include "persist/textcodec.h"
#include "platform/files.h"
#include "platform/text.h"

namespace caldrix {

namespace {

std::string_view TrimIniText(std::string_view text) {
  constexpr std::string_view kWhite = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    bytes.remove_prefix(2);
    // The halved size drops an odd last byte. Going through unsigned char keeps sign extension out
    // of the result: bytes 41 01 give 0x0141.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return platform::Utf16ToUtf8(units);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Text that sanitizing leaves unchanged is valid UTF-8, plain ASCII included; other text is
  // taken as ANSI.
  if (platform::SanitizeUtf8(bytes) == bytes) return std::string(bytes);
  return CopyFromNarrow(bytes);
}

}  // namespace

bool IniFile::Read(const std::filesystem::path& file) {
  entries_.clear();
  std::string bytes;
  if (!platform::ReadWholeFile(file, bytes).ok()) return false;
  Parse(bytes);
  return true;
}

void IniFile::Parse(std::string_view bytes) {
  entries_.clear();
  const std::string text = DecodeText(bytes);
  std::string section;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    std::string_view line = TrimIniText(rest.substr(0, end));
    // Drops one line-end character, so CR LF yields an extra empty line, which the next test
    // skips.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A header without "]" changes nothing: the keys after it still belong to the previous
      // section.
      const size_t close = line.find(']');
      if (close != std::string_view::npos)
        section = std::string(TrimIniText(line.substr(1, close - 1)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view value = TrimIniText(line.substr(equals + 1));
    // The size test keeps a lone quote mark from counting as both ends; spaces inside the quotes
    // survive.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    entries_.push_back(
        {section, std::string(TrimIniText(line.substr(0, equals))), std::string(value)});
  }
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries_)
    if (platform::EqualsNoCase(entry.section, section) && platform::EqualsNoCase(entry.key, key))
      return entry.value;
  return std::nullopt;
}

}  // namespace caldrix
