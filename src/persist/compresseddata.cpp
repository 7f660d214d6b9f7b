/*
 * Packs a byte blob with zlib in Set and unpacks it in Get. A stored size of 0 marks bytes kept
 * raw, and Get chooses between copying and inflating by it.
 */
#include "persist/compresseddata.h"

#include <zlib.h>

#include <cstring>

namespace caldrix {

CompressedData::~CompressedData() = default;

void CompressedData::Set(const void* data, uint32_t count) {
  data_.reset();
  storedSize_ = 0;
  uncompressedSize_ = count;
  if (!data || count == 0) return;
  // compressBound gives the worst case, so the packed data fits; the result is then copied into a
  // block of its exact size.
  uLongf packedSize = compressBound(count);
  std::unique_ptr<uint8_t[]> packed(new uint8_t[packedSize]);
  if (compress(packed.get(), &packedSize, static_cast<const Bytef*>(data), count) == Z_OK &&
      packedSize < count) {
    data_.reset(new uint8_t[packedSize]);
    std::memcpy(data_.get(), packed.get(), packedSize);
    storedSize_ = static_cast<uint32_t>(packedSize);
    return;
  }
  data_.reset(new uint8_t[count]);
  std::memcpy(data_.get(), data, count);
}

std::vector<uint8_t> CompressedData::Get() const {
  if (!data_ || uncompressedSize_ == 0) return {};
  std::vector<uint8_t> out(uncompressedSize_);
  if (storedSize_ == 0) {
    std::memcpy(out.data(), data_.get(), uncompressedSize_);
    return out;
  }
  uLongf size = uncompressedSize_;
  // An inflated length other than the recorded one counts as failure and gives an empty result.
  if (uncompress(out.data(), &size, data_.get(), storedSize_) != Z_OK || size != uncompressedSize_)
    return {};
  return out;
}

}  // namespace caldrix
