#include "persist/persiststream.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/fileutils.h"
#include "persist/textcodec.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The most a deflate stream can expand (its format allows at most about 1032 : 1); a blob
// that claims more than this of its stored bytes cannot be genuine.
constexpr uint64_t kMaxInflateRatio = 1040;

std::mutex& HooksMutex() {
  static std::mutex mutex;
  return mutex;
}
CustomDataHooks& Hooks() {
  static CustomDataHooks hooks;
  return hooks;
}

bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return false;
    if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z') return false;
  }
  return true;
}

bool HasNonAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// True when `entry` begins with `key` (without regard to case, over the key's length in
// characters) directly followed by "=".
bool EntryHasKey(std::string_view entry, std::string_view key) {
  if (entry.size() > key.size() && entry[key.size()] == '=' &&
      AsciiEqualsNoCase(entry.substr(0, key.size()), key))
    return true;
  if (!HasNonAscii(key) && !HasNonAscii(entry.substr(0, std::min(entry.size(), key.size()))))
    return false;
  size_t prefix = detail::Utf8PrefixForUtf16Units(entry, detail::Utf16Length(key));
  return prefix < entry.size() && entry[prefix] == '=' &&
         platform::EqualsNoCase(entry.substr(0, prefix), key);
}

// The next code point of UTF-8 `text` from `at` (advanced past it); ASCII letters folded to
// lower case. A byte that starts no valid sequence stands for itself.
uint32_t NextFoldedCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  uint32_t c = byte(at++);
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  c &= 0x3F >> more;
  for (int i = 0; i < more && at < text.size() && (byte(at) & 0xC0) == 0x80; ++i)
    c = c << 6 | (byte(at++) & 0x3F);
  return c;
}

// Keys shorter than this are not taken for one another by a repair ("Pos" and "Pts").
constexpr size_t kMinRepairedKey = 4;

// True when `a` and `b` hold as many characters and differ in exactly one (ASCII letters
// compared without case): what one changed bit or unit makes of a key.
bool OneCharacterApart(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int differences = 0;
  while (i < a.size() && j < b.size()) {
    if (NextFoldedCodePoint(a, i) != NextFoldedCodePoint(b, j) && ++differences > 1) return false;
  }
  return i == a.size() && j == b.size() && differences == 1;
}

// The C run time's 32-bit decimal reading: clamps to the int range like the run time does.
int32_t ToInt32(std::string_view text) {
  int64_t value = ParseCInteger(text);
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Splits a line into its level and entry: "#n#entry", or the whole line at level 0.
void SplitLevel(std::string_view line, uint32_t* level, std::string_view* entry) {
  *level = 0;
  *entry = line;
  if (line.empty() || line[0] != '#') return;
  *level = static_cast<uint32_t>(ToInt32(line.substr(1)));
  size_t second = line.find('#', 1);
  if (second != std::string_view::npos) *entry = line.substr(second + 1);
}

// Cuts `text` to `units` UTF-16 characters without splitting a character.
std::string_view CutToUnits(std::string_view text, size_t units) {
  if (text.size() <= units) return text;  // each character is at least one byte
  return text.substr(0, detail::Utf8PrefixForUtf16Units(text, units));
}

std::string_view CutAtLineBreak(std::string_view text) {
  return text.substr(0, detail::FindLineBreak(text));
}

// Reads up to `count` floats separated by "," as scanf("%f,%f,...") does; returns how many.
int ScanFloatList(std::string_view text, float* out, int count) {
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != ',') return i;
      ++at;
    }
    size_t used = 0;
    double value = ParseCDouble(text.substr(at), &used);
    if (used == 0) return i;
    out[i] = static_cast<float>(value);
    at += used;
  }
  return count;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DataKey(uint32_t line) {
  char key[16] = "Data";
  auto end = std::to_chars(key + 4, key + sizeof(key), line).ptr;
  return std::string(key, end);
}

bool IsDataEntry(std::string_view entry) {
  if (entry.size() < 6 || !AsciiEqualsNoCase(entry.substr(0, 4), "Data")) return false;
  size_t i = 4;
  while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9') ++i;
  return i > 4 && i < entry.size() && entry[i] == '=';
}

// Unique ids: whole seconds of the calendar time plus a millisecond counter that never goes
// back and never repeats within the run, so two saves never share a package name.
std::string MakeUniqueId() {
  static std::atomic<uint64_t> lastMs{0};
  uint64_t ms = static_cast<uint64_t>(platform::TimeMicroseconds() / 1000);
  uint64_t previous = lastMs.load();
  uint64_t next;
  do {
    next = std::max(ms, previous + 1);
  } while (!lastMs.compare_exchange_weak(previous, next));
  uint64_t sum = static_cast<uint64_t>(std::time(nullptr)) + next;
  return std::to_string(static_cast<uint32_t>(sum));
}

}  // namespace

bool PathLessNoCase::operator()(const std::string& a, const std::string& b) const {
  return platform::CompareNoCase(a, b) < 0;
}

void SetCustomDataHooks(CustomDataHooks hooks) {
  std::lock_guard lock(HooksMutex());
  Hooks() = std::move(hooks);
}

PersistStream::PersistStream(DataStream* stream, Mode mode, bool collectCustomData)
    : stream_(stream), mode_(mode), collectCustomData_(collectCustomData) {
  line_.reserve(256);
  uniqueId_ = MakeUniqueId();
  packagePath_ = "Custom Data\\scene\\custom" + uniqueId_ + ".dat";
}

PersistStream::~PersistStream() = default;

namespace detail {

std::optional<std::string_view> LineValue(std::string_view line, std::string_view key,
                                          uint32_t* level) {
  uint32_t lineLevel;
  std::string_view entry;
  SplitLevel(line, &lineLevel, &entry);
  if (level) *level = lineLevel;
  if (!EntryHasKey(entry, key)) return std::nullopt;
  return entry.substr(entry.find('=') + 1);
}

bool KeysOneCharacterApart(std::string_view a, std::string_view b) {
  return OneCharacterApart(a, b);
}

}  // namespace detail

// ---- Lines ----------------------------------------------------------------------------

namespace {

// The level prefix "#level#" (nothing at level 0) into `prefix`; returns its size.
size_t PutLevelPrefix(char (&prefix)[16], uint32_t level) {
  if (level == 0) return 0;
  prefix[0] = '#';
  char* end = std::to_chars(prefix + 1, prefix + sizeof(prefix) - 1, level).ptr;
  *end++ = '#';
  return static_cast<size_t>(end - prefix);
}

// Puts the line `head` + `key` + "=" + `value` and its CR LF, as UTF-16LE, straight where the
// stream gathers its lines (see DataStream::WideLineRoom). Returns the line's characters, or 0
// when the stream keeps no such place or the text needs the general conversion (it then
// takes the line through WriteEntryLine). The line is short of the line limit. With
// `cutAtLineBreak` the value ends at its first CR or LF, found as it is widened.
size_t PutWideEntry(DataStream& stream, std::string_view head, std::string_view key,
                    std::string_view value, bool cutAtLineBreak) {
  const size_t bytes = 2 * (head.size() + key.size() + 1 + value.size()) + 4;
  char* const start = stream.WideLineRoom(bytes);
  if (!start) return 0;
  char* out = start;
  if (!detail::WidenAscii(out, head) || !detail::WidenAscii(out + 2 * head.size(), key)) return 0;
  out += 2 * (head.size() + key.size());
  std::memcpy(out, "=\0", 2);
  out += 2;
  // A character is never fewer UTF-8 bytes than UTF-16 units, so the room suffices.
  const size_t valueUnits = cutAtLineBreak ? detail::WidenAsciiToLineBreak(out, value)
                            : detail::WidenAscii(out, value) ? value.size()
                                                             : detail::WidenUtf8(out, value);
  if (valueUnits == SIZE_MAX) return 0;
  out += 2 * valueUnits;
  std::memcpy(out, "\r\0\n\0", 4);
  stream.EndWideLine(out + 4);
  return static_cast<size_t>(out - start) / 2;
}

}  // namespace

void PersistStream::NoteEntryWritten(std::string_view key) {
  if (stream_->HadWriteError() && !failed_) {
    failed_ = true;
    failedKey_ = key;
  }
}

void PersistStream::TakeFailure(const PersistStream& part) {
  if (!part.failed_ || failed_) return;
  failed_ = true;
  failedKey_ = part.failedKey_;
}

size_t PersistStream::WriteEntry(std::string_view key, std::string_view value, uint32_t level) {
  return PutEntry(key, value, level, false);
}

size_t PersistStream::PutEntry(std::string_view key, std::string_view value, uint32_t level,
                               bool cutAtLineBreak) {
  if (!stream_) return 0;
  lineStart_ = kNoLine;
  char prefix[16];
  const size_t prefixSize = PutLevelPrefix(prefix, level);
  // Also the level prefix must leave the line readable in one piece. A character is never
  // fewer bytes than UTF-16 units, so the units need counting only for a long line.
  if (prefixSize + key.size() + 1 + value.size() + 4 >= kLineCapacity) {
    // The limit is on what is written: a long value is cut first.
    if (cutAtLineBreak) value = CutAtLineBreak(value);
    cutAtLineBreak = false;
    const size_t keyUnits = detail::Utf16Length(key);
    const size_t valueUnits = detail::Utf16Length(value);
    if (keyUnits + valueUnits + 4 >= kLineCapacity ||
        prefixSize + keyUnits + 1 + valueUnits >= kLineCapacity) {
      LogError("Persist string exceeds max length: name='%.*s'", static_cast<int>(key.size()),
               key.data());
      if (!failed_) failedKey_ = key;
      failed_ = true;
      return 0;
    }
  }
  const std::string_view head(prefix, prefixSize);
  size_t written = PutWideEntry(*stream_, head, key, value, cutAtLineBreak);
  if (written == 0)
    written = stream_->WriteEntryLine(head, key, cutAtLineBreak ? CutAtLineBreak(value) : value);
  // Asked after every line: the check stays here, the rare failure goes out of line.
  if (stream_->HadWriteError()) [[unlikely]]
    NoteEntryWritten(key);
  return written;
}

template <typename Format>
void PersistStream::WriteNumberEntry(std::string_view key, size_t maxCharacters, uint32_t level,
                                     const Format& format) {
  if (!stream_) return;
  // The text is ASCII and short, far from the line limit: formatted as UTF-16 straight where
  // the stream gathers its lines, with no check and no copy to widen.
  if (level == 0 && key.size() < kLineCapacity / 2) {
    const size_t bytes = 2 * (key.size() + 1 + maxCharacters) + 4;
    if (char* out = stream_->WideLineRoom(bytes); out && detail::WidenAscii(out, key)) {
      lineStart_ = kNoLine;
      out += 2 * key.size();
      std::memcpy(out, "=\0", 2);
      out = format(out + 2, std::true_type{});
      std::memcpy(out, "\r\0\n\0", 4);
      stream_->EndWideLine(out + 4);
      if (stream_->HadWriteError()) [[unlikely]]
        NoteEntryWritten(key);
      return;
    }
  }
  char text[kMaxNumberText];
  const char* end = format(text, std::false_type{});
  WriteEntry(key, std::string_view(text, static_cast<size_t>(end - text)), level);
}

void PersistStream::NoteDamage(std::string_view what) {
  if (damage_.empty()) damage_ = what.empty() ? std::string("damaged data") : std::string(what);
}

bool PersistStream::NextLine() {
  const uint64_t start = stream_->Tell();
  if (start == lineStart_) {
    // Every reader that misses its key seeks back to the line it stopped at, where the next
    // reader begins: the line is served again as it was read, or a long line would cost its
    // whole length once for every key asked for there.
    if (lineEnd_ != start) stream_->Seek(lineEnd_);
    return !line_.empty();
  }
  stream_->ReadLine(line_, kLineCapacity);
  lastLineWasCut_ = stream_->LastLineCut();
  if (lastLineWasCut_) {
    // No writer makes such a line; drop its rest so that it cannot pose as further lines.
    std::string rest;
    size_t dropped = 0;
    do {
      dropped += stream_->ReadLine(rest, kLineCapacity);
    } while (stream_->LastLineCut());
    if (!overlongReported_) {
      overlongReported_ = true;
      LogError("Persist line longer than %zu characters: %zu characters dropped", kLineCapacity - 1,
               dropped);
    }
  }
  lineStart_ = start;
  lineEnd_ = stream_->Tell();
  return !line_.empty();
}

bool PersistStream::LineMatches(std::string_view key, uint32_t* level,
                                std::string_view* value) const {
  std::string_view entry;
  SplitLevel(line_, level, &entry);
  if (!EntryHasKey(entry, key)) return false;
  size_t equals = entry.find('=');
  *value = entry.substr(equals + 1);
  return true;
}

bool PersistStream::ReadValue(std::string_view key, uint32_t level) {
  if (!stream_ || !stream_->IsOpen()) return false;
  if (seekNextKey_) {
    SeekKey(key);
    seekNextKey_ = false;
  }
  uint64_t start = stream_->Tell();
  for (;;) {
    if (!NextLine()) break;
    uint32_t lineLevel;
    std::string_view value;
    if (LineMatches(key, &lineLevel, &value)) {
      value_.assign(value);
      return true;
    }
    if (lineLevel <= level) {
      if (repairKeys_ && RepairRead(key, level)) return true;
      break;
    }
  }
  stream_->Seek(start);
  return false;
}

bool PersistStream::RepairRead(std::string_view key, uint32_t level) {
  const bool keyIsHead = !key.empty() && key.front() == '[';
  {
    uint32_t lineLevel;
    std::string_view entry;
    SplitLevel(line_, &lineLevel, &entry);
    const size_t equals = entry.find('=');
    const bool head = !entry.empty() && entry.front() == '[';
    // A key one character off, where this key is due: the same line, damaged. A block's
    // head is only ever taken for a head, and short keys are too alike to tell.
    if (equals != std::string_view::npos && head == keyIsHead && key.size() >= kMinRepairedKey &&
        OneCharacterApart(entry.substr(0, equals), key)) {
      LogWarning("Damaged key \"%.*s\" read as \"%.*s\"", static_cast<int>(equals), entry.data(),
                 static_cast<int>(key.size()), key.data());
      NoteDamage("a damaged key");
      value_.assign(entry.substr(equals + 1));
      return true;
    }
    // A block's head is looked for further on by its reader, past whatever stands before it
    // (keys an object does not read, lines of another edition).
    if (head || keyIsHead) return false;
  }
  // Lines no read asks for, with the key asked for after them: they are passed over, so that
  // the reads after them find their keys.
  const uint64_t blocked = lineStart_;
  for (int passed = 0; passed < kRepairLookahead;) {
    if (!NextLine()) return false;
    uint32_t lineLevel;
    std::string_view value;
    if (LineMatches(key, &lineLevel, &value)) {
      LogWarning("Passed over a line no reader takes at byte %llu, before \"%.*s\"",
                 static_cast<unsigned long long>(blocked), static_cast<int>(key.size()),
                 key.data());
      NoteDamage("a line out of place");
      value_.assign(value);
      return true;
    }
    if (lineLevel > level) continue;
    std::string_view entry;
    SplitLevel(line_, &lineLevel, &entry);
    if (!entry.empty() && entry.front() == '[') return false;
    ++passed;
  }
  return false;
}

bool PersistStream::ReadRawLine(std::string& line, bool* cut) {
  if (cut) *cut = false;
  if (!stream_ || !stream_->IsOpen()) return false;
  const uint64_t start = stream_->Tell();
  if (start >= stream_->Size()) return false;
  NextLine();
  line = line_;
  if (cut) *cut = lastLineWasCut_;
  return stream_->Tell() > start;
}

size_t PersistStream::WriteRawLine(std::string_view line) {
  if (!stream_) return 0;
  lineStart_ = kNoLine;
  if (line.size() + 4 >= kLineCapacity && detail::Utf16Length(line) + 1 >= kLineCapacity) {
    LogError("Persist string exceeds max length: line='%.32s'", std::string(line).c_str());
    if (!failed_) failedKey_ = std::string(line.substr(0, line.find('=')));
    failed_ = true;
    return 0;
  }
  size_t written = stream_->WriteLine(line);
  if (stream_->HadWriteError() && !failed_) {
    failed_ = true;
    failedKey_ = std::string(line.substr(0, line.find('=')));
  }
  return written;
}

bool PersistStream::SeekKey(std::string_view key) {
  if (!stream_ || !stream_->IsOpen()) return false;
  for (;;) {
    uint64_t start = stream_->Tell();
    if (!NextLine()) return false;
    if (EntryHasKey(line_, key)) {
      stream_->Seek(start);
      return true;
    }
  }
}

uint32_t PersistStream::ReadFileVersion() {
  fileVersion_ = 0;
  if (!stream_ || !stream_->IsOpen()) return 0;
  uint64_t start = stream_->Tell();
  if (!SeekKey("FileVersion")) stream_->Seek(start);
  if (ReadValue("FileVersion", 0))
    fileVersion_ = static_cast<uint32_t>(static_cast<uint64_t>(ParseCInteger(value_)));
  return fileVersion_;
}

// ---- Typed values: writing -----------------------------------------------------------

namespace {

// The number texts of numbertext.h in the form a number entry asks for (see WriteNumberEntry).
template <bool kWide>
char* PutFloat(std::bool_constant<kWide>, char* out, float value, char suffix = '\0') {
  if constexpr (kWide) return PutFloatShortUtf16(out, value, suffix);
  return PutFloatShort(out, value, suffix);
}

template <bool kWide>
char* PutWholeNumber(std::bool_constant<kWide>, char* out, int64_t value) {
  if (value < 0) {
    *out = '-';
    if constexpr (kWide) out[1] = '\0';
    out += kWide ? 2 : 1;
  }
  // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
  const auto magnitude = static_cast<uint32_t>(value < 0 ? -value : value);
  if constexpr (kWide) return PutDecimalUtf16(out, magnitude);
  return PutDecimal(out, magnitude);
}

}  // namespace

void PersistStream::WriteInt(std::string_view key, int32_t value, uint32_t level) {
  WriteNumberEntry(key, kDecimalRoom + 1, level,
                   [value](char* out, auto wide) { return PutWholeNumber(wide, out, value); });
}

void PersistStream::WriteUInt(std::string_view key, uint32_t value, uint32_t level) {
  WriteNumberEntry(key, kDecimalRoom, level,
                   [value](char* out, auto wide) { return PutWholeNumber(wide, out, value); });
}

void PersistStream::WriteFloat(std::string_view key, float value, uint32_t level) {
  WriteNumberEntry(key, kFloatShortRoom, level,
                   [value](char* out, auto wide) { return PutFloat(wide, out, value); });
}

void PersistStream::WriteString(std::string_view key, std::string_view text, uint32_t level) {
  PutEntry(key, CutToUnits(text, kMaxText), level, true);
}

void PersistStream::WriteText(std::string_view key, std::string_view text) {
  std::string& value = writeValue_;
  value.assign(CutToUnits(text, kMaxText));
  std::replace(value.begin(), value.end(), '\n', '\x08');
  WriteEntry(key, value, 0);
}

// The lists of floats are formatted straight where the stream gathers its lines.
void PersistStream::WriteVec2(std::string_view key, float x, float y) {
  WriteNumberEntry(key, 2 * kFloatShortRoom, 0, [x, y](char* out, auto wide) {
    return PutFloat(wide, PutFloat(wide, out, x, ','), y);
  });
}

void PersistStream::WriteVec4(std::string_view key, float x, float y, float z, float w) {
  WriteNumberEntry(key, 4 * kFloatShortRoom, 0, [x, y, z, w](char* out, auto wide) {
    out = PutFloat(wide, PutFloat(wide, out, x, ','), y, ',');
    return PutFloat(wide, PutFloat(wide, out, z, ','), w);
  });
}

void PersistStream::WriteXform(const Matrix& matrix) {
  static_assert(kMaxNumberText >= 16 * kFloatShortRoom);
  WriteNumberEntry("Xform", 16 * kFloatShortRoom, 0, [&matrix](char* out, auto wide) {
    for (int i = 0; i < 16; ++i)
      out = PutFloat(wide, out, matrix.m[i / 4][i % 4], i < 15 ? ',' : 0);
    return out;
  });
}

void PersistStream::WritePath(std::string_view key, std::string_view path) {
  std::string storage;
  std::string_view value;
  if (!key.empty() && !path.empty()) {
    if (collectCustomData_) {
      storage = MapCustomDataPath(path);
      value = storage;
    } else {
      // The stored form MapCustomDataPath gives when no custom data is collected, with the
      // folders read once for the whole save.
      if (!relativePaths_) relativePaths_ = std::make_unique<RelativeDataPaths>();
      value = relativePaths_->Make(path, storage);
    }
  }
  PutEntry(key, CutToUnits(value, kMaxText), 0, true);
}

void PersistStream::WriteObjectRef(const ObjectRef& ref) {
  WriteInt("Index", ref.Index);
  WriteUInt("Magic", ref.Magic);
}

void PersistStream::WriteBlob(const void* data, uint32_t count) {
  if (!data || count == 0) {
    WriteUInt("NumBytes", count);
    WriteUInt("UCNumBytes", 0);
    return;
  }
  uLongf packedSize = compressBound(count);
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, static_cast<const Bytef*>(data), count) == Z_OK &&
      packedSize > 0 && packedSize < count) {
    WriteUInt("NumBytes", static_cast<uint32_t>(packedSize));
    WriteUInt("UCNumBytes", count);
    WriteHexLines(packed.data(), static_cast<uint32_t>(packedSize));
    return;
  }
  WriteUInt("NumBytes", count);
  WriteUInt("UCNumBytes", 0);
  WriteHexLines(data, count);
}

void PersistStream::WriteHexLines(const void* data, uint32_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  std::string value;
  value.reserve(kHexLineBytes * 2);
  uint32_t line = 0;
  for (uint32_t at = 0; at < count; at += kHexLineBytes, ++line) {
    uint32_t run = std::min(kHexLineBytes, count - at);
    value.clear();
    for (uint32_t i = 0; i < run; ++i) {
      value.push_back(kDigits[bytes[at + i] >> 4]);
      value.push_back(kDigits[bytes[at + i] & 15]);
    }
    WriteEntry(DataKey(line), value, 0);
  }
}

// ---- Typed values: reading -----------------------------------------------------------

void PersistStream::CheckNumber(std::string_view key, size_t consumed) {
  // The writers write numbers whole; the rest of a value is lost on the next save.
  if (repairKeys_ && (consumed == 0 || consumed != value_.size())) {
    LogWarning("The value of \"%.*s\" is no number: \"%.64s\"", static_cast<int>(key.size()),
               key.data(), value_.c_str());
    NoteDamage("a value that is no number");
  }
}

namespace {

// The damage note of a number that no writer writes, with one log line naming the key.
void NoteBadNumber(PersistStream& stream, std::string_view key, const std::string& value,
                   const char* problem) {
  LogWarning("The value of \"%.*s\" %s: \"%.64s\"", static_cast<int>(key.size()), key.data(),
             problem, value.c_str());
  stream.NoteDamage("a value outside its range");
}

}  // namespace

bool PersistStream::ReadInt(std::string_view key, int32_t& value, uint32_t level) {
  if (!ReadValue(key, level)) return false;
  size_t consumed = 0;
  const int64_t read = ParseCInteger(value_, &consumed);
  CheckNumber(key, consumed);
  value = ToInt32(value_);
  // Values up to 2^32 - 1 may be unsigned ones of an older writer, clamped as ever.
  if (read < std::numeric_limits<int32_t>::min() || read > std::numeric_limits<uint32_t>::max())
    NoteBadNumber(*this, key, value_, "is beyond 32 bits");
  return true;
}

bool PersistStream::ReadInt(std::string_view key, int32_t& value, int32_t minimum, int32_t maximum,
                            uint32_t level) {
  if (!ReadInt(key, value, level)) return false;
  if (value < minimum || value > maximum) {
    NoteBadNumber(*this, key, value_, "is outside its range");
    value = std::clamp(value, minimum, maximum);
  }
  return true;
}

bool PersistStream::ReadUInt(std::string_view key, uint32_t& value, uint32_t level) {
  if (!ReadValue(key, level)) return false;
  size_t consumed = 0;
  value = static_cast<uint32_t>(static_cast<uint64_t>(ParseCInteger(value_, &consumed)));
  CheckNumber(key, consumed);
  return true;
}

bool PersistStream::ReadFloat(std::string_view key, float& value, uint32_t level) {
  if (!ReadValue(key, level)) return false;
  size_t consumed = 0;
  const double read = ParseCDouble(value_, &consumed);
  CheckNumber(key, consumed);
  if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max()) {
    NoteBadNumber(*this, key, value_, "is no finite number");
    return true;
  }
  value = static_cast<float>(read);
  return true;
}

bool PersistStream::ReadFloat(std::string_view key, float& value, float minimum, float maximum,
                              uint32_t level) {
  if (!ReadFloat(key, value, level)) return false;
  if (!(value >= minimum && value <= maximum)) {
    NoteBadNumber(*this, key, value_, "is outside its range");
    value = std::isfinite(value) ? std::clamp(value, minimum, maximum) : minimum;
  }
  return true;
}

void PersistStream::RefuseBlock(std::string_view what) {
  // The refusing reader logged why.
  blockRefused_ = true;
  NoteDamage(what);
}

bool PersistStream::ReadString(std::string_view key, std::string& text,
                               std::string_view defaultText, uint32_t level) {
  if (!ReadValue(key, level)) {
    text.assign(defaultText);
    return false;
  }
  text = value_;
  return true;
}

bool PersistStream::ReadText(std::string_view key, std::string& text,
                             std::string_view defaultText) {
  if (!ReadValue(key, 0)) {
    text.assign(defaultText);
    return false;
  }
  text = value_;
  std::replace(text.begin(), text.end(), '\x08', '\n');
  return true;
}

bool PersistStream::ReadVec2(std::string_view key, float& x, float& y, uint32_t level) {
  if (!ReadValue(key, level)) return false;
  float v[2] = {x, y};
  int got = ScanFloatList(value_, v, 2);
  x = v[0];
  y = v[1];
  return got == 2;
}

bool PersistStream::ReadVec4(std::string_view key, float& x, float& y, float& z, float& w,
                             uint32_t level) {
  if (!ReadValue(key, level)) return false;
  float v[4] = {x, y, z, w};
  int got = ScanFloatList(value_, v, 4);
  x = v[0];
  y = v[1];
  z = v[2];
  w = v[3];
  return got == 4;
}

bool PersistStream::ReadXform(Matrix& matrix) {
  if (!ReadValue("Xform", 0)) {
    matrix = Matrix();
    return false;
  }
  float v[16];
  if (ScanFloatList(value_, v, 16) < 16) {
    // A cut-off matrix would place the object anywhere; the identity at least shows it.
    LogWarning("Malformed Xform value ignored: '%.64s'", value_.c_str());
    matrix = Matrix();
    return false;
  }
  for (int i = 0; i < 16; ++i) matrix.m[i / 4][i % 4] = v[i];
  return true;
}

ObjectRef PersistStream::ReadObjectRef() {
  ObjectRef ref{0, 0};
  ReadInt("Index", ref.Index);
  ReadUInt("Magic", ref.Magic);
  return ref;
}

uint32_t PersistStream::ReadHexLines(std::vector<uint8_t>& out, uint32_t count) {
  out.clear();
  if (count == 0) return 0;
  // Two digits per byte: a count that cannot be in the rest of the stream is refused
  // before anything is allocated.
  if (static_cast<uint64_t>(count) * 2 > stream_->Remaining()) {
    LogError("Blob of %u bytes is longer than the rest of the stream", count);
    NoteDamage("blob size");
    return 0;
  }
  out.resize(count);
  uint32_t filled = 0;
  for (uint32_t line = 0; filled < count; ++line) {
    std::string key = DataKey(line);
    if (!ReadValue(key, 0)) {
      LogError("Blob line %s missing (%u of %u bytes read)", key.c_str(), filled, count);
      NoteDamage("blob lines");
      out.clear();
      return 0;
    }
    size_t digits = std::min<size_t>(value_.size(), kHexLineBytes * 2);
    for (size_t i = 0; i < digits && filled < count; i += 2) {
      int high = HexDigit(value_[i]);
      int low = i + 1 < digits ? HexDigit(value_[i + 1]) : -1;
      if (high < 0 || low < 0) {
        LogError("Blob line %s holds a character that is not a hex digit", key.c_str());
        NoteDamage("blob lines");
        out.clear();
        return 0;
      }
      out[filled++] = static_cast<uint8_t>(high << 4 | low);
    }
  }
  return count;
}

uint32_t PersistStream::ReadBlob(std::vector<uint8_t>& out, int64_t expectedSize) {
  out.clear();
  uint32_t stored = 0;
  if (!ReadUInt("NumBytes", stored) || stored == 0) return 0;
  uint32_t uncompressed = 0;
  ReadUInt("UCNumBytes", uncompressed);

  // On any failure the rest of the blob's lines are stepped over, so the keys after it
  // still read.
  auto fail = [&]() -> uint32_t {
    out.clear();
    for (;;) {
      uint64_t start = stream_->Tell();
      if (!NextLine()) break;
      uint32_t level;
      std::string_view entry;
      SplitLevel(line_, &level, &entry);
      if (level != 0 || !IsDataEntry(entry)) {
        stream_->Seek(start);
        break;
      }
    }
    return 0;
  };

  if (uncompressed != 0) {
    if (uncompressed > static_cast<uint64_t>(stored) * kMaxInflateRatio + 64) {
      LogError("Blob claims %u bytes from %u compressed bytes", uncompressed, stored);
      NoteDamage("blob size");
      return fail();
    }
    std::vector<uint8_t> packed;
    if (ReadHexLines(packed, stored) != stored) return fail();
    // Inflate in growing steps: memory follows the bytes that really come out, not the
    // size the file claims.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail();
    z.next_in = packed.data();
    z.avail_in = stored;
    size_t produced = 0;
    int result = Z_OK;
    out.resize(std::min<uint64_t>(uncompressed, static_cast<uint64_t>(stored) * 4 + 65536));
    while (result == Z_OK) {
      if (produced == out.size()) {
        if (out.size() == uncompressed) {
          result = Z_BUF_ERROR;  // more bytes than announced
          break;
        }
        out.resize(std::min<uint64_t>(uncompressed, static_cast<uint64_t>(out.size()) * 2));
      }
      z.next_out = out.data() + produced;
      z.avail_out = static_cast<uInt>(out.size() - produced);
      result = inflate(&z, Z_NO_FLUSH);
      produced = out.size() - z.avail_out;
      if (result == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != uncompressed) {
      LogError("Blob does not inflate to its %u bytes", uncompressed);
      NoteDamage("compressed blob");
      out.clear();
      return 0;
    }
  } else if (ReadHexLines(out, stored) != stored) {
    return fail();
  }
  uint32_t size = static_cast<uint32_t>(out.size());
  if (expectedSize != -1 && static_cast<int64_t>(size) != expectedSize) return 0;
  return size;
}

bool PersistStream::Read(std::string_view key, std::string& value) {
  if (!ReadValue(key, 0)) return false;
  value = value_;
  return true;
}

bool PersistStream::CanHold(int64_t count, uint32_t minBytes) {
  if (count < 0) return false;
  const uint64_t size = stream_ ? stream_->Size() : 0;
  const uint64_t left = size - std::min(size, claimedBytes_);
  // Both factors stay far below 2^32 for any count the callers accept, but a huge one must
  // not wrap.
  if (static_cast<uint64_t>(count) > left / std::max<uint32_t>(minBytes, 1)) return false;
  claimedBytes_ += static_cast<uint64_t>(count) * std::max<uint32_t>(minBytes, 1);
  return true;
}

void PersistStream::NoteDefault(std::string_view key, std::string_view problem) {
  if (defaultReported_) return;
  defaultReported_ = true;
  LogWarning(
      "Values missing or malformed in this file take their defaults; the first: "
      "\"%.*s\" %.*s",
      static_cast<int>(key.size()), key.data(), static_cast<int>(problem.size()), problem.data());
}

// ---- Handles and custom data ---------------------------------------------------------

void PersistStream::MapHandle(const ObjectRef& saved, const ObjectRef& current) {
  if ((handleCount_ + 1) * 2 > handleSlots_.size()) {
    std::vector<HandleSlot> old(std::max<size_t>(64, handleSlots_.size() * 2));
    old.swap(handleSlots_);
    const size_t mask = handleSlots_.size() - 1;
    for (const HandleSlot& slot : old) {
      if (!slot.used) continue;
      size_t at = ObjectRefHash{}(slot.saved) & mask;
      while (handleSlots_[at].used) at = (at + 1) & mask;
      handleSlots_[at] = slot;
    }
  }
  const size_t mask = handleSlots_.size() - 1;
  size_t at = ObjectRefHash{}(saved)&mask;
  while (handleSlots_[at].used && handleSlots_[at].saved != saved) at = (at + 1) & mask;
  HandleSlot& slot = handleSlots_[at];
  if (!slot.used) {
    slot.used = true;
    slot.saved = saved;
    ++handleCount_;
  }
  slot.current = current;
}

ObjectRef PersistStream::FindMappedHandle(const ObjectRef& saved) const {
  if (handleSlots_.empty()) return ObjectRef{};
  const size_t mask = handleSlots_.size() - 1;
  for (size_t at = ObjectRefHash{}(saved)&mask; handleSlots_[at].used; at = (at + 1) & mask) {
    if (handleSlots_[at].saved == saved) return handleSlots_[at].current;
  }
  return ObjectRef{};
}

std::string PersistStream::MapCustomDataPath(std::string_view path) {
  std::string relative = MakeRelativeDataPath(path);
  if (!collectCustomData_ || !IsCustomDataPath(path)) return relative;

  std::string source = relative;
  if (IsTexPath(relative)) {
    std::function<std::string(const std::string&)> realFile;
    {
      std::lock_guard lock(HooksMutex());
      realFile = Hooks().realFileOfTex;
    }
    if (realFile) {
      std::string real = realFile(relative);
      if (!real.empty()) source = MakeRelativeDataPath(real);
    }
  }
  std::string file = SplitResourcePath(relative);
  PathParts parts = SplitPath(file);
  std::string folder = parts.drive + parts.folder;  // with its trailing "\"
  const std::string& title = parts.name;
  static constexpr std::string_view kCustom = "Custom Data\\";
  static constexpr std::string_view kPackaged = "Custom Data\\scene\\custom";
  std::string subPath = folder.size() >= kCustom.size() ? folder.substr(kCustom.size()) : "";
  int n = 1;
  if (folder.size() >= kPackaged.size() &&
      platform::EqualsNoCase(std::string_view(folder).substr(0, kPackaged.size()), kPackaged)) {
    size_t at = kPackaged.size();
    while (at < folder.size() && folder[at] >= '0' && folder[at] <= '9') ++at;
    if (at < folder.size() && folder[at] == '_') ++at;
    size_t digits = at;
    while (at < folder.size() && folder[at] >= '0' && folder[at] <= '9') ++at;
    int32_t m = 0;
    if (at > digits) {
      const auto [end, error] = std::from_chars(folder.data() + digits, folder.data() + at, m);
      // A count no save can have made: the file keeps its reference and stays out of the
      // package (its empty packaged name makes the package writer skip and report it).
      if (error != std::errc() || m == std::numeric_limits<int32_t>::max()) {
        LogWarning("Not packing %s: its package count cannot be right", file.c_str());
        customFiles_[file] = {file, std::string()};
        return relative;
      }
    }
    n = at > digits ? m + 1 : 1;
    if (at < folder.size() && folder[at] == '\\') ++at;
    subPath = folder.substr(at);
  }
  std::string newFolder = "scene\\custom" + uniqueId_ + "_" + std::to_string(n) + "\\" + subPath;
  std::string newPath = "Custom Data\\" + newFolder + GetFileNameOfPath(source);
  std::string oldFolder = folder.size() >= kCustom.size() ? folder.substr(kCustom.size()) : "";

  customFiles_[file] = {file, SplitResourcePath(newPath)};
  customFiles_["Custom Data\\Preview\\" + oldFolder + "preview_" + title + ".dds"] = {
      "Custom Data\\Preview\\" + oldFolder + "preview_" + title + ".dds",
      "Custom Data\\Preview\\" + newFolder + "preview_" + title + ".dds"};
  customFiles_["Custom Data\\" + oldFolder + title + ".inf"] = {
      "Custom Data\\" + oldFolder + title + ".inf", "Custom Data\\" + newFolder + title + ".inf"};
  return newPath;
}

void PersistStream::MountCustomData(std::string_view path) {
  static constexpr std::string_view kPackaged = "Custom Data\\scene\\custom";
  if (path.size() < kPackaged.size() ||
      !platform::EqualsNoCase(path.substr(0, kPackaged.size()), kPackaged))
    return;
  size_t end = kPackaged.size();
  while (end < path.size() && path[end] >= '0' && path[end] <= '9') ++end;
  std::string package = GetFullDataPath(std::string(path.substr(0, end)) + ".dat");
  std::function<void(const std::string&)> mount;
  {
    std::lock_guard lock(HooksMutex());
    mount = Hooks().mountPackage;
  }
  if (mount && !package.empty()) mount(package);
  collectCustomData_ = true;
}

}  // namespace caldrix
