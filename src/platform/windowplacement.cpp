/*
 * Converts a window placement to and from a record of fixed size whose bytes do not depend on the
 * machine's byte order. ToBytes and FromBytes go through the fields in the same order, so a change
 * to one needs the same change in the other.
 */
#include "platform/windowplacement.h"

namespace caldrix::platform {

namespace {

// Lowest byte first, shifted as unsigned so that negative values keep their bits: 44 becomes 2C 00
// 00 00 and -1 becomes FF FF FF FF.
void Put(uint8_t* at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t Get(const uint8_t* at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace

std::array<uint8_t, WindowPlacement::kBytes> WindowPlacement::ToBytes() const {
  std::array<uint8_t, kBytes> bytes{};
  // The index times 4 is the field's place in the record: normalRect.left is field 7, at bytes 28
  // to 31.
  const int32_t fields[11] = {static_cast<int32_t>(kBytes),
                              flags,
                              static_cast<int32_t>(showCommand),
                              minPosition.x,
                              minPosition.y,
                              maxPosition.x,
                              maxPosition.y,
                              normalRect.left,
                              normalRect.top,
                              normalRect.right,
                              normalRect.bottom};
  for (size_t i = 0; i < 11; ++i) Put(bytes.data() + 4 * i, fields[i]);
  return bytes;
}

std::optional<WindowPlacement> WindowPlacement::FromBytes(std::span<const uint8_t> bytes) {
  // The loop below reads 11 times 4 bytes and relies on this check to stay inside the span.
  if (bytes.size() != kBytes) return std::nullopt;
  int32_t fields[11];
  for (size_t i = 0; i < 11; ++i) fields[i] = Get(bytes.data() + 4 * i);
  WindowPlacement placement;
  // The record's own length field is not checked: the stored length of the whole record
  // already says what it is.
  placement.flags = fields[1];
  placement.showCommand = static_cast<ShowCommand>(fields[2]);
  placement.minPosition = {fields[3], fields[4]};
  placement.maxPosition = {fields[5], fields[6]};
  placement.normalRect = {fields[7], fields[8], fields[9], fields[10]};
  // Widths and heights in 64 bits: stored corners far apart must not wrap around.
  const int64_t width = int64_t{fields[9]} - fields[7];
  const int64_t height = int64_t{fields[10]} - fields[8];
  // Corners at -2000000000 and 2000000000 are 4000000000 apart, more than a 32-bit width can hold,
  // so such a record is refused.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return placement;
}

}  // namespace caldrix::platform
