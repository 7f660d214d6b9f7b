/*
 * Steps a frame animation through time with a settable clock, checking when frames change, how far
 * a fade has got and that an empty animation stays at frame 0.
 */
#include "ui/bitmapanim.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

class BitmapAnimTest : public ::testing::Test {
 protected:
  BitmapAnimTest() : anim_("data\\ui\\none.png") {
    anim_.SetClock([this] { return now_; });
  }
  BitmapAnim anim_;
  double now_ = 100;
};

TEST_F(BitmapAnimTest, AFrameLastsUntilItsFadeStarts) {
  anim_.AddFrame("a", 0, 0.5f, 2.0f);
  anim_.AddFrame("b", 1, 1.0f, 0.5f);
  anim_.Restart();
  now_ = 101.9;
  anim_.UpdateClock();
  EXPECT_EQ(anim_.current(), 0);
  EXPECT_EQ(anim_.GetCurrentFrame(), 0.0f);  // no fade: duration and fade start coincide
  now_ = 102.0;
  anim_.UpdateClock();
  EXPECT_EQ(anim_.current(), 1);
  now_ = 102.75;
  // Frame b began at 102 and fades from 0.5 to 1.0 seconds, so 0.75 seconds in is halfway.
  EXPECT_FLOAT_EQ(anim_.GetCurrentFrame(), 0.5f);
  now_ = 103.0;
  anim_.UpdateClock();
  EXPECT_EQ(anim_.current(), 0);  // round again
}

TEST_F(BitmapAnimTest, NoFramesDoNothing) {
  anim_.Restart();
  anim_.UpdateClock();
  EXPECT_EQ(anim_.current(), 0);
  EXPECT_EQ(anim_.GetCurrentFrame(), 0.0f);
}

}  // namespace
}  // namespace caldrix
