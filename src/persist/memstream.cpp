/*
 * Provides byte access and line-wise text over one block of memory that never grows. Create,
 * Attach and Adopt each close the previous block first, and the ownership flag then decides
 * whether Close frees the new one. The methods here keep the position at or below the size, which
 * the unsigned subtractions for the remaining bytes rely on. WriteLine goes through Write, so the
 * read-only rule and the cut at the end hold for text too.
 */
#include "persist/memstream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "persist/textcodec.h"

namespace caldrix {

MemStream::~MemStream() { Close(); }

bool MemStream::Create(uint64_t size, TextMode textMode) {
  Close();
  // A size of 0 still allocates a byte, but `size_` stays 0: the stream is open and has no room.
  buffer_ = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
  if (!buffer_) return false;
  ownsBuffer_ = true;
  readOnly_ = false;
  size_ = size;
  textMode_ = textMode;
  position_ = 0;
  return true;
}

void MemStream::Attach(void* buffer, uint64_t size, TextMode textMode) {
  Close();
  buffer_ = static_cast<uint8_t*>(buffer);
  ownsBuffer_ = false;
  readOnly_ = false;
  size_ = buffer ? size : 0;
  textMode_ = textMode;
  // Comes last, when block, size and mode are set and Close has put the position at 0.
  if (textMode_ == TextMode::kDetect) DetectEncoding();
}

void MemStream::Attach(const void* buffer, uint64_t size, TextMode textMode) {
  Attach(const_cast<void*>(buffer), size, textMode);
  // Must follow the call, which clears the flag; Write then refuses, so the constness cast away
  // above is still respected.
  readOnly_ = true;
}

// The block must not be the one this stream already owns, because Close would free it first.
void MemStream::Adopt(uint8_t* buffer, uint64_t size, TextMode textMode) {
  Close();
  buffer_ = buffer;
  ownsBuffer_ = true;
  readOnly_ = false;
  size_ = buffer ? size : 0;
  textMode_ = textMode;
  if (textMode_ == TextMode::kDetect) DetectEncoding();
}

void MemStream::Close() {
  // A borrowed block is left to its owner. Clearing the pointer afterwards makes a second Close
  // harmless.
  if (ownsBuffer_) delete[] buffer_;
  buffer_ = nullptr;
  size_ = 0;
  position_ = 0;
}

size_t MemStream::Read(void* destination, size_t count) {
  if (!buffer_) return 0;
  uint64_t left = size_ - static_cast<uint64_t>(position_);
  size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
  if (n) std::memcpy(destination, buffer_ + position_, n);
  position_ += static_cast<int64_t>(n);
  return n;
}

size_t MemStream::Write(const void* source, size_t count) {
  if (!buffer_ || readOnly_) return 0;
  uint64_t left = size_ - static_cast<uint64_t>(position_);
  size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
  if (n) std::memcpy(buffer_ + position_, source, n);
  position_ += static_cast<int64_t>(n);
  return n;
}

// A position past the end lands on the end; a closed stream ignores the call.
void MemStream::Seek(uint64_t position) {
  if (buffer_) position_ = static_cast<int64_t>(std::min(position, size_));
}

void MemStream::SeekEnd() { Seek(size_); }

bool MemStream::DetectEncoding() {
  if (textMode_ != TextMode::kDetect) return true;
  if (DataStream::DetectEncoding()) return true;
  // Without a recognised mark the text is taken as ANSI, so the mode is settled either way.
  textMode_ = TextMode::kAnsi;
  return false;
}

// Returns the source units in the line, not the bytes of the decoded text. An empty line and the
// end of the data both give 0, so the position has to tell them apart.
size_t MemStream::ReadLine(std::string& line, size_t capacity) {
  line.clear();
  lastLineCut_ = false;
  const bool wide = textMode_ != TextMode::kAnsi;
  const size_t unit = wide ? 2 : 1;
  // Reads little-endian units without a bounds check; callers keep the index below `unitsLeft`.
  auto at = [&](uint64_t index) -> uint32_t {
    const uint8_t* p = buffer_ + position_ + index * unit;
    return wide ? static_cast<uint32_t>(p[0] | (p[1] << 8)) : p[0];
  };
  for (;;) {
    if (!buffer_ || static_cast<uint64_t>(position_) >= size_ || capacity == 0) return 0;
    uint64_t unitsLeft = (size_ - static_cast<uint64_t>(position_)) / unit;
    if (unitsLeft == 0) {
      // One odd byte after the last whole UTF-16 unit: nothing can be made of it.
      position_ = static_cast<int64_t>(size_);
      NoteTextError("odd byte count in UTF-16 text");
      return 0;
    }
    // One place of the capacity is held back, so a capacity of 4 takes at most 3 units.
    uint64_t limit = std::min<uint64_t>(capacity - 1, unitsLeft);
    uint64_t count = 0;
    while (count < limit) {
      uint32_t c = at(count);
      if (c == '\r' || c == '\n') break;
      ++count;
    }
    // Taken before the position moves on, since decoding happens afterwards.
    const uint8_t* start = buffer_ + position_;
    bool nulFirst = count > 0 && at(0) == 0;
    uint64_t consumed = count;
    // Consume the line end: the one that stopped the scan, or one right after a line that
    // exactly filled the capacity (so such a line does not leave a phantom empty line).
    if (consumed < unitsLeft) {
      // With capacity 4, "abc\r\n" stops at 3 units and consumes 5.
      uint32_t c = at(consumed);
      if (c == '\r' || c == '\n') {
        ++consumed;
        if (consumed < unitsLeft && at(consumed) == '\n') ++consumed;
      } else if (count == capacity - 1) {
        // With capacity 4, "abcd" yields "abc" marked as cut, and the next read starts at "d".
        lastLineCut_ = true;
      }
    }
    position_ += static_cast<int64_t>(consumed * unit);
    // Text starting with a NUL is dropped and reading goes on with what follows.
    if (nulFirst) {
      lastLineCut_ = false;
      continue;
    }
    size_t n = static_cast<size_t>(count);
    DecodeLine(line, start, n, wide);
    return n;
  }
}

size_t MemStream::WriteLine(std::string_view text) {
  if (!buffer_) return 0;
  std::string bytes;
  size_t characters = detail::AppendLineBytes(bytes, text, textMode_ != TextMode::kAnsi);
  // A line that does not fit is written in part and noted as an error; the returned count does not
  // show it.
  if (Write(bytes.data(), bytes.size()) < bytes.size()) NoteWriteError();
  return characters;
}

}  // namespace caldrix
