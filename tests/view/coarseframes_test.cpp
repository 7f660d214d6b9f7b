#include "view/coarseframes.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

constexpr int kPerspective = 2;

CoarseFrames::Shot ShotAt(float x, int width = 800, int kind = kPerspective) {
  return {kind, {x, 100, -500}, {0, 0, 0}, width, 600};
}

// A slow device: full frames of 200 ms, each next frame asked for at once.
class CoarseFramesTest : public ::testing::Test {
 protected:
  void Draw(const CoarseFrames::Shot& shot, double wallMs = 200.0) {
    coarse = frames.Choose(shot, now);
    now += static_cast<int64_t>(wallMs);
    frames.Drawn(shot, coarse, now, wallMs);
  }

  CoarseFrames frames;
  int64_t now = 1000;
  bool coarse = false;
};

TEST_F(CoarseFramesTest, AMovingCameraGoesCoarseAndTheFullPictureFollowsAtRest) {
  Draw(ShotAt(0));
  EXPECT_FALSE(coarse) << "the first frame";
  Draw(ShotAt(0));
  EXPECT_FALSE(coarse) << "nothing moved";
  Draw(ShotAt(10));
  EXPECT_TRUE(coarse);
  Draw(ShotAt(20), 50.0);
  EXPECT_TRUE(coarse);
  EXPECT_TRUE(frames.LastCoarse());
  EXPECT_FALSE(frames.RefineDue(now + CoarseFrames::kRestMs - 1)) << "the camera may go on";
  EXPECT_TRUE(frames.RefineDue(now + CoarseFrames::kRestMs));
  now += CoarseFrames::kRestMs;
  Draw(ShotAt(20));
  EXPECT_FALSE(coarse) << "the camera rests";
  EXPECT_FALSE(frames.RefineDue(now + 10000)) << "nothing is owed after a full frame";
  // The coarse frames' 50 ms are not a full frame's cost.
  EXPECT_EQ(frames.LastFullMs(), 200.0);
}

TEST_F(CoarseFramesTest, OnlyContinuousMotionOnASlowDeviceGoesCoarse) {
  struct Case {
    const char* name;
    double fullMs;               // what the frame before took
    int64_t gap;                 // from its end to the next frame
    CoarseFrames::Shot next;     // what the next frame shows
    bool coarse;
  };
  const Case cases[] = {
      {"moving on a slow device", 200.0, 0, ShotAt(10), true},
      {"a fast device stays full", CoarseFrames::kBudgetMs, 0, ShotAt(10), false},
      {"a single change after a rest", 200.0, CoarseFrames::kMotionGapMs + 1, ShotAt(10), false},
      {"the last moment of a motion", 200.0, CoarseFrames::kMotionGapMs, ShotAt(10), true},
      {"a resized view", 200.0, 0, ShotAt(10, 900), false},
      {"another view kind", 200.0, 0, ShotAt(10, 800, 0), false},
      {"the same camera", 200.0, 0, ShotAt(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames = CoarseFrames();
    Draw(ShotAt(0), c.fullMs);
    now += c.gap;
    Draw(c.next);
    EXPECT_EQ(coarse, c.coarse);
  }
}

TEST_F(CoarseFramesTest, AMuchSlowerFullFrameGoesCoarserStill) {
  EXPECT_EQ(frames.Scale(), CoarseFrames::kScale) << "before any frame";
  Draw(ShotAt(0), CoarseFrames::kThirdAboveMs);
  EXPECT_EQ(frames.Scale(), CoarseFrames::kScale);
  Draw(ShotAt(0), CoarseFrames::kThirdAboveMs + 1);
  EXPECT_EQ(frames.Scale(), CoarseFrames::kThirdScale);
  // Coarse frames do not change it: only a full frame says what the device costs.
  Draw(ShotAt(10), 20.0);
  ASSERT_TRUE(coarse);
  EXPECT_EQ(frames.Scale(), CoarseFrames::kThirdScale);
}

}  // namespace
}  // namespace caldrix
