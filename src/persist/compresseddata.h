#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace caldrix {

// A byte blob kept zlib-compressed in memory (undo snapshots of painted heights). Bytes that
// do not shrink are kept as they are.
class CompressedData {
 public:
  CompressedData() = default;
  virtual ~CompressedData();
  CompressedData(const CompressedData&) = delete;
  CompressedData& operator=(const CompressedData&) = delete;

  // Replaces the content with `count` bytes (null or 0 empties it).
  void Set(const void* data, uint32_t count);
  // The uncompressed bytes, or empty when the blob is empty or does not inflate.
  std::vector<uint8_t> Get() const;

  // 0 when the bytes are stored uncompressed.
  uint32_t storedSize() const { return storedSize_; }
  uint32_t uncompressedSize() const { return uncompressedSize_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t storedSize_ = 0;
  uint32_t uncompressedSize_ = 0;
};

}  // namespace caldrix
