#pragma once

#include <cstdint>

#include "persist/datastream.h"

namespace caldrix {

// A stream over a fixed block of memory, owned or borrowed. It never grows: writes past the
// end are cut.
class MemStream : public DataStream {
 public:
  MemStream() = default;
  ~MemStream() override;
  MemStream(const MemStream&) = delete;
  MemStream& operator=(const MemStream&) = delete;

  // Closes, then owns a new uninitialised block of `size` bytes at position 0. No
  // byte-order mark is read. False (and closed) when the block cannot be allocated.
  virtual bool Create(uint64_t size, TextMode textMode);
  // Closes, then borrows the caller's block, which must outlive the stream's use. Text mode
  // kDetect settles the mode from the byte-order mark at once. A const block is read only:
  // writes to it move nothing.
  void Attach(void* buffer, uint64_t size, TextMode textMode);
  void Attach(const void* buffer, uint64_t size, TextMode textMode);
  // Closes, then takes ownership of a block allocated with new uint8_t[].
  void Adopt(uint8_t* buffer, uint64_t size, TextMode textMode);

  void Close() override;
  size_t Read(void* destination, size_t count) override;
  size_t Write(const void* source, size_t count) override;
  size_t ReadLine(std::string& line, size_t capacity) override;
  size_t WriteLine(std::string_view text) override;
  void Seek(uint64_t position) override;
  void SeekEnd() override;
  uint64_t Tell() override { return buffer_ ? static_cast<uint64_t>(position_) : 0; }
  bool IsOpen() const override { return buffer_ != nullptr; }
  uint64_t Size() override { return size_; }
  bool DetectEncoding() override;

  TextMode textMode() const { return textMode_; }
  void SetTextMode(TextMode mode) { textMode_ = mode; }
  const uint8_t* data() const { return buffer_; }

 private:
  uint8_t* buffer_ = nullptr;
  int64_t position_ = 0;
  uint64_t size_ = 0;
  TextMode textMode_ = TextMode::kUtf16;
  bool ownsBuffer_ = true;
  bool readOnly_ = false;
};

}  // namespace caldrix
