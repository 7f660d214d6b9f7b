#include "foundation/littleendian.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace caldrix {
namespace {

// Fields read back as written, low byte first whatever the processor's order, and at any
// alignment.
TEST(LittleEndianTest, FieldsRoundTripLowByteFirstAtAnyOffset) {
  uint8_t bytes[7] = {};
  WriteLe32(bytes + 1, 0x12345678u);
  EXPECT_EQ(bytes[1], 0x78);
  EXPECT_EQ(bytes[4], 0x12);
  EXPECT_EQ(ReadLe32(bytes + 1), 0x12345678u);
  WriteLe16(bytes + 5, 0xFEFFu);
  EXPECT_EQ(bytes[5], 0xFF);
  EXPECT_EQ(ReadLe16(bytes + 5), 0xFEFFu);
  static constexpr uint8_t kMagic[4] = {'D', 'D', 'S', ' '};
  static_assert(ReadLe32(kMagic) == 0x20534444u);
}

}  // namespace
}  // namespace caldrix
