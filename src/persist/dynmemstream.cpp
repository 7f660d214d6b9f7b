/*
 * Keeps a byte array and one position that reads and writes share. Both move it forward, so bytes
 * just written come back only after a Seek to where they began. The position never passes the end
 * of the array, because Seek either lengthens the array or stops there. Lines pass through the
 * text codec and are stored as 16-bit units, low byte first.
 */
#include "persist/dynmemstream.h"

#include <algorithm>
#include <cstring>

#include "persist/textcodec.h"

namespace caldrix {

void DynMemStream::Close() {
  bytes_.clear();
  position_ = 0;
  extendOnSeek_ = false;
}

size_t DynMemStream::Read(void* destination, size_t count) {
  uint64_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
  if (n) std::memcpy(destination, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

size_t DynMemStream::Write(const void* source, size_t count) {
  if (count == 0) return 0;
  // Bytes under the position are overwritten and only the part past the end grows the array: 4
  // bytes written at 8 in a 10-byte array make it 12 long.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, source, count);
  position_ += count;
  return count;
}

void DynMemStream::Seek(uint64_t position) {
  if (position > bytes_.size()) {
    if (extendOnSeek_)
      bytes_.resize(position);
    else
      position = bytes_.size();
  }
  position_ = position;
}

void DynMemStream::SeekEnd() { Seek(bytes_.size()); }

size_t DynMemStream::ReadLine(std::string& line, size_t capacity) {
  line.clear();
  lastLineCut_ = false;
  if (position_ >= bytes_.size() || capacity == 0) return 0;
  uint64_t unitsLeft = (bytes_.size() - position_) / 2;
  // A single byte left over cannot form a unit. Moving to the end lets a caller that reads line
  // after line finish.
  if (unitsLeft == 0) {
    position_ = bytes_.size();
    NoteTextError("odd byte count in UTF-16 text");
    return 0;
  }
  const uint8_t* start = bytes_.data() + position_;
  auto at = [&](uint64_t index) -> char16_t {
    return static_cast<char16_t>(start[index * 2] | (start[index * 2 + 1] << 8));
  };
  // One unit of the capacity is held back, so a capacity of 5 gives at most 4 units of text.
  uint64_t limit = std::min<uint64_t>(capacity - 1, unitsLeft);
  uint64_t count = 0;
  while (count < limit && at(count) != u'\n') ++count;
  uint64_t consumed = count;
  // The LF that stopped the scan, or one right after a line that exactly filled the
  // capacity, ends the line.
  bool lineEnd = count < unitsLeft && at(count) == u'\n';
  if (lineEnd)
    ++consumed;
  else if (count == capacity - 1 && count < unitsLeft)
    lastLineCut_ = true;
  size_t textUnits = static_cast<size_t>(count);
  // Only the text loses the CR; the result still counts it. "ab\r\n" gives the line "ab", returns
  // 3 and moves the position by 8 bytes.
  if (lineEnd && textUnits > 0 && at(textUnits - 1) == u'\r') --textUnits;
  DecodeLine(line, start, textUnits, true);
  position_ += consumed * 2;
  return static_cast<size_t>(count);
}

size_t DynMemStream::WriteLine(std::string_view text) {
  std::string bytes;
  size_t characters = detail::AppendLineBytes(bytes, text, true);
  Write(bytes.data(), bytes.size());
  return characters;
}

}  // namespace caldrix
