/*
 * Checks that CompressedData gives back the bytes it was set to, packed or not, and nothing for
 * null or empty input.
 */
#include "persist/compresseddata.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace caldrix {
namespace {

TEST(CompressedData, KeepsWhatDoesNotShrinkAndPacksWhatDoes) {
  std::mt19937 random(1);
  std::vector<uint8_t> noise(10);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  CompressedData data;
  data.Set(noise.data(), 10);
  // A stored size of 0 means the bytes are kept unpacked; uncompressedSize() still gives their
  // length.
  EXPECT_EQ(data.storedSize(), 0u);
  EXPECT_EQ(data.uncompressedSize(), 10u);
  EXPECT_EQ(data.Get(), noise);

  std::vector<uint8_t> zeros(100000, 0);
  data.Set(zeros.data(), 100000);
  EXPECT_GT(data.storedSize(), 0u);
  EXPECT_LT(data.storedSize(), 1000u);
  EXPECT_EQ(data.Get(), zeros);

  data.Set(nullptr, 5);
  EXPECT_TRUE(data.Get().empty());
  data.Set(zeros.data(), 0);
  EXPECT_TRUE(data.Get().empty());
}

}  // namespace
}  // namespace caldrix
