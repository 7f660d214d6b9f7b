#include "foundation/math/random.h"

#include <gtest/gtest.h>

#include <climits>

namespace caldrix {
namespace {

// Every test starts from a known state, as repeatable code in the program does.
struct RandomFixture : testing::Test {
  void SetUp() override { RandomState = 0; }
  void TearDown() override { RandomState = 0; }
};

TEST_F(RandomFixture, FirstDrawsFromStateZero) {
  EXPECT_EQ(RandomDraw(), 38);
  EXPECT_EQ(RandomState, 2531011u);
  // The following draws of the same linear congruential sequence.
  const int expected[] = {7719, 21238, 2437, 8855, 11797, 8365, 32285, 10450, 30612};
  for (int v : expected) EXPECT_EQ(RandomDraw(), v);
}

TEST_F(RandomFixture, RandomIntUsesModuloBelowTheDrawRange) {
  EXPECT_EQ(RandomInt(9), 8);  // 38 % 10
  RandomState = 0;
  EXPECT_EQ(RandomInt(0), 0);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomInt(0), 0);
}

TEST_F(RandomFixture, RandomIntScalesLargeRanges) {
  // v = 38: trunc(32767 · 38 / 32767) = 38; trunc(65534 · 38 / 32767) = 76.
  EXPECT_EQ(RandomInt(32767), 38);
  RandomState = 0;
  EXPECT_EQ(RandomInt(65534), 76);
  // The maximum is reachable only with v = 32767 and never exceeded, even at INT_MAX.
  for (int i = 0; i < 70000; ++i) {
    const int v = RandomInt(INT_MAX);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, INT_MAX);
  }
}

TEST_F(RandomFixture, NegativeMaxGivesZeroAndStillDraws) {
  EXPECT_EQ(RandomInt(-1), 0);
  EXPECT_EQ(RandomState, 2531011u);
}

TEST_F(RandomFixture, RandomUnitCoversBothEnds) {
  EXPECT_FLOAT_EQ(RandomUnit(), 38.0f / 32767.0f);
  bool sawZero = false;
  bool sawOne = false;
  for (int i = 0; i < 1 << 17 && !(sawZero && sawOne); ++i) {
    const float u = RandomUnit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    sawZero |= u == 0.0f;
    sawOne |= u == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

}  // namespace
}  // namespace caldrix
