/*
 * Writes a window placement to bytes with ToBytes and reads it back with FromBytes. One test pins
 * the byte layout and the round trip, the other the records that FromBytes must refuse. Both start
 * from the same valid sample, so a refusal can only come from the one thing that was changed.
 */
#include "platform/windowplacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix::platform {
namespace {

WindowPlacement Sample() {
  WindowPlacement placement;
  placement.flags = 2;
  placement.showCommand = ShowCommand::kMaximized;
  placement.minPosition = {-1, -1};
  placement.maxPosition = {-8, -30};
  placement.normalRect = {-1200, 40, 300, 900};
  return placement;
}

TEST(WindowPlacement, FortyFourLittleEndianBytesRoundTrip) {
  const auto bytes = Sample().ToBytes();
  // Three 4-byte values, two points of 8 bytes and a rectangle of 16 make 12 + 16 + 16 = 44, which
  // puts the rectangle's left edge at byte 28.
  ASSERT_EQ(bytes.size(), 44u);
  // The length first, then the flags and the show command.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{44, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
  // The normal rectangle's left edge, negative, in two's complement.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 32),
            (std::vector<uint8_t>{0x50, 0xFB, 0xFF, 0xFF}));
  const std::optional<WindowPlacement> back = WindowPlacement::FromBytes(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Sample());
}

TEST(WindowPlacement, RecordsOfAnotherLengthOrWithoutAreaAreRefused) {
  const auto good = Sample().ToBytes();
  const std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer(good.begin(), good.end());
  longer.push_back(0);
  EXPECT_FALSE(WindowPlacement::FromBytes(shorter));
  EXPECT_FALSE(WindowPlacement::FromBytes(longer));
  EXPECT_FALSE(WindowPlacement::FromBytes({}));

  const Rect empty[] = {
      {10, 10, 10, 50},               // no width
      {10, 10, 50, 10},               // no height
      {50, 10, 10, 50},               // negative width
      {0, INT32_MIN, 10, INT32_MAX},  // a height that does not fit in 32 bits
  };
  // Only the normal rectangle differs from the accepted sample. In the last case INT32_MAX -
  // INT32_MIN is 4294967295, which would wrap to -1 in 32 bits.
  for (const Rect& rect : empty) {
    WindowPlacement placement = Sample();
    placement.normalRect = rect;
    EXPECT_FALSE(WindowPlacement::FromBytes(placement.ToBytes()))
        << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom;
  }
}

}  // namespace
}  // namespace caldrix::platform
