/*
 * Builds the shared stream operations on the virtual primitives of a derived stream: copying,
 * byte-order-mark detection, counted UTF-16 texts and the decoding of line bytes to UTF-8. They go
 * through Read, Write, Seek, Tell and Size, so they move the position as direct calls would.
 * Malformed text and refused bytes end in two separate flags, which stay set once raised.
 */
#include "persist/datastream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/log.h"
#include "persist/textcodec.h"

namespace caldrix {

DataStream::~DataStream() = default;

void DataStream::Close() {}

// Both block pointers start null, which makes the room 0 bytes, so a request for a line lands here
// and the writer falls back to WriteLine.
char* DataStream::MakeWideLineRoom(size_t) { return nullptr; }

uint64_t DataStream::Remaining() {
  if (!IsOpen()) return 0;
  uint64_t size = Size();
  uint64_t position = Tell();
  // The subtraction is unsigned: at position 12 of a 10-byte stream it would wrap to a huge count,
  // so the answer is 0 there.
  return position < size ? size - position : 0;
}

size_t DataStream::WriteEntryLine(std::string_view head, std::string_view key,
                                  std::string_view value) {
  std::string& line = entryLine_;
  line.assign(head);
  line.append(key);
  line.push_back('=');
  line.append(value);
  return WriteLine(line);
}

uint64_t DataStream::CopyFrom(DataStream& source, uint64_t count) {
  if (!IsOpen() || !source.IsOpen() || count == 0) return 0;
  uint8_t buffer[2048];
  uint64_t total = 0;
  while (count > 0) {
    size_t step = static_cast<size_t>(std::min<uint64_t>(count, sizeof(buffer)));
    size_t got = source.Read(buffer, step);
    if (got == 0) break;
    // Blocks written before the short write stay in this stream although the answer is 0.
    if (Write(buffer, got) < got) return 0;
    total += got;
    count -= got;
  }
  return total;
}

bool DataStream::DetectEncoding() {
  if (!IsOpen()) return false;
  uint64_t remembered = Tell();
  Seek(0);
  uint8_t mark[3];
  if (Read(mark, 2) < 2) return false;
  if (mark[0] == 0xFF && mark[1] == 0xFE) return true;
  if (mark[0] == 0xEF && mark[1] == 0xBB) {
    if (Read(mark + 2, 1) == 1 && mark[2] == 0xBF) return false;
  }
  Seek(remembered);
  return false;
}

bool DataStream::ReadWideString(std::string& out, int64_t count) {
  out.clear();
  if (count == 0) return true;
  if (count == -1) {
    uint8_t bytes[4];
    if (Read(bytes, 4) < 4) return false;
    // The top byte is widened to unsigned before the shift, so a stored FF FF FF FF becomes
    // 4294967295 and not a negative count.
    count = static_cast<int64_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                 (static_cast<uint32_t>(bytes[3]) << 24));
    if (count == 0) return true;
  }
  if (count < 0 || static_cast<uint64_t>(count) * 2 > Remaining()) {
    LogError("Text of %lld characters exceeds the %llu bytes left in the stream",
             static_cast<long long>(count), static_cast<unsigned long long>(Remaining()));
    return false;
  }
  std::vector<char16_t> units(static_cast<size_t>(count));
  size_t got = Read(units.data(), units.size() * 2);
  if (got < units.size() * 2) {
    LogError("Stream ended inside a text of %lld characters", static_cast<long long>(count));
    return false;
  }
  if (!detail::AppendUtf16AsUtf8(out, units.data(), units.size()))
    NoteTextError("unpaired UTF-16 surrogate");
  return true;
}

void DataStream::DecodeLine(std::string& line, const void* bytes, size_t count, bool wide) {
  if (!wide) {
    detail::AppendAnsiAsUtf8(line, static_cast<const uint8_t*>(bytes), count);
    return;
  }
  // Units that lie aligned (a line reader's own) are read where they are.
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(char16_t) == 0) {
    if (!detail::AppendUtf16AsUtf8(line, static_cast<const char16_t*>(bytes), count))
      NoteTextError("unpaired surrogate");
    return;
  }
  // Reading a char16_t through a misaligned pointer is undefined, so the units are copied to
  // aligned storage first.
  std::u16string units(count, u'\0');
  std::memcpy(units.data(), bytes, count * 2);
  if (!detail::AppendUtf16AsUtf8(line, units.data(), count)) NoteTextError("unpaired surrogate");
}

void DataStream::NoteTextError(const char* what) {
  if (textError_) return;
  textError_ = true;
  LogWarning("Malformed text in stream: %s (replaced by U+FFFD)", what);
}

void DataStream::NoteWriteError() {
  if (writeError_) return;
  writeError_ = true;
  LogError("Stream refused bytes (disk full or end of block)");
}

}  // namespace caldrix
