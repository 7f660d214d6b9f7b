/*
 * Keeps an ordered list of key and value texts, filled from data files or by the Set methods and
 * written back whole by Save. Load and the setters only append, and Find takes the first match, so
 * earlier entries win over later ones: loading a second file into the same object supplies only
 * the keys that the first one lacks.
 */
#include "persist/keyvaluefile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "foundation/text/numbertext.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "persist/textcodec.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr size_t kKeyValueLineCapacity = 4096;

std::string_view TrimKeyValuePart(std::string_view text) {
  constexpr std::string_view kWhite = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

}  // namespace

bool KeyValueFile::Load(std::string_view path, FileMgr* files) {
  if (!files) files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kDetect);
  if (!stream) return false;
  std::string line;
  while (stream->Tell() < stream->Size()) {
    // A line longer than the capacity comes back in pieces, each judged as a line of its own, so a
    // later piece of plain text without "=" ends the load.
    stream->ReadLine(line, kKeyValueLineCapacity);
    if (line.empty()) continue;
    std::string_view text(line);
    // For a line of spaces npos is cut to the line's size; the text left is empty, has no "=" and
    // makes Load return false.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (text.starts_with("//")) continue;
    // Later "=" signs belong to the value: "a = b=c" gives key "a" and value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    entries_.push_back({std::string(TrimKeyValuePart(text.substr(0, equals))),
                        std::string(TrimKeyValuePart(text.substr(equals + 1)))});
  }
  return true;
}

bool KeyValueFile::Save(std::string_view path) const {
  const std::string full = GetFullDataPath(path);
  std::string whyNot;
  const std::optional<std::filesystem::path> native = NativeFromPortable(full, &whyNot);
  if (!native) return false;
  std::string bytes = "\xFF\xFE";
  for (const Entry& entry : entries_)
    detail::AppendLineBytes(bytes, entry.Key + "=" + entry.Value, true);
  return platform::WriteFileAtomic(*native, bytes).ok();
}

// The result points into the vector, so a later Set or Load may leave it dangling; copy the value
// to keep it.
const KeyValueFile::Entry* KeyValueFile::Find(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (platform::EqualsNoCase(entry.Key, key)) return &entry;
  return nullptr;
}

void KeyValueFile::Set(std::string_view key, std::string_view value) {
  // Stored as given, without the trimming that Load does.
  entries_.push_back({std::string(key), std::string(value)});
}

// Six decimals are kept: 0.5 becomes "0.500000", while 0.0000001 becomes "0.000000".
void KeyValueFile::SetFloat(std::string_view key, float value) { Set(key, FormatFixed(value, 6)); }

void KeyValueFile::SetInt(std::string_view key, int32_t value) { Set(key, std::to_string(value)); }

void KeyValueFile::SetUInt(std::string_view key, uint32_t value) {
  Set(key, std::to_string(value));
}

void KeyValueFile::SetBool(std::string_view key, bool value) { Set(key, value ? "1" : "0"); }

}  // namespace caldrix
