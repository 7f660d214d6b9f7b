#pragma once

#include <cstdint>
#include <vector>

#include "persist/datastream.h"

namespace caldrix {

// A stream over a growing byte array: undo snapshots, clones and clipboard blocks. Always
// open; lines are always UTF-16LE. Write, then Seek(0), then read the same bytes back.
class DynMemStream : public DataStream {
 public:
  DynMemStream() = default;
  explicit DynMemStream(bool extendOnSeek) : extendOnSeek_(extendOnSeek) {}

  // Empties the stream (the storage stays allocated) and clears extend-on-seek.
  void Close() override;
  size_t Read(void* destination, size_t count) override;
  size_t Write(const void* source, size_t count) override;
  // Lines end at LF only; a CR directly before the LF is dropped, a CR elsewhere is text.
  size_t ReadLine(std::string& line, size_t capacity) override;
  size_t WriteLine(std::string_view text) override;
  // With extend-on-seek set, a position past the end lengthens the array with zero bytes;
  // otherwise the position stops at the end.
  void Seek(uint64_t position) override;
  void SeekEnd() override;
  uint64_t Tell() override { return position_; }
  bool IsOpen() const override { return true; }
  uint64_t Size() override { return bytes_.size(); }

  bool extendOnSeek() const { return extendOnSeek_; }
  void SetExtendOnSeek(bool extend) { extendOnSeek_ = extend; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
  bool extendOnSeek_ = false;
};

}  // namespace caldrix
