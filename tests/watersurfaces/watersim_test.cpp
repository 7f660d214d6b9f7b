/*
 * Checks how a ripple simulation sizes its grid, advances it and fires its sources, with no
 * rendering device. A simulation is built from a rectangle in texture coordinates, sources are
 * added at points in it, and StepAt, given a time and a render mode, decides whether the grid
 * advances and which sources fire. The order of the calls matters, since the answer depends on the
 * time of the last step.
 */
#include "watersurfaces/watersim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/device/renderpass.h"

namespace caldrix {
namespace {

WaterTexRect SimRect(float minU, float minV, float maxU, float maxV) {
  WaterTexRect rect;
  rect.Add(minU, minV);
  rect.Add(maxU, maxV);
  return rect;
}

struct GridCase {
  float extentU, extentV;
  int32_t width, height;
};

TEST(WaterSimTest, GridIsOneCellPerInchWithinItsLimits) {
  // The grid has 36 cells to a texture unit, held between 4 and 2048 each way: 0.5 gives 18 and 10
  // gives 360, while 100 would give 3600 and stops at 2048.
  const GridCase cases[] = {
      {0.5f, 10.0f, 18, 360},       // the ordinary case
      {0.05f, 0.05f, 4, 4},         // smaller than 4/36
      {0.0f, 0.0f, 4, 4},           // a single point
      {100.0f, 60.0f, 2048, 2048},  // huge
      {56.9f, 4.0f / 36, 2048, 4},  // exactly at each limit
  };
  for (const GridCase& c : cases) {
    WaterSim sim(SimRect(3.0f, -2.0f, 3.0f + c.extentU, -2.0f + c.extentV), kWaterSimPool);
    EXPECT_EQ(sim.width(), c.width) << c.extentU;
    EXPECT_EQ(sim.height(), c.height) << c.extentV;
  }
  // An empty rectangle (no vertices) is a 4 x 4 grid at the origin.
  WaterSim empty(WaterTexRect{}, kWaterSimPool);
  EXPECT_EQ(empty.width(), 4);
  EXPECT_EQ(empty.offsetU(), 0.0f);
}

TEST(WaterSimTest, StartsAsTheStepRuleExpects) {
  WaterSim sim(SimRect(0, 0, 1, 1), kWaterSimStream);
  EXPECT_EQ(sim.kind(), kWaterSimStream);
  EXPECT_EQ(sim.current(), 0);
  EXPECT_FLOAT_EQ(sim.stepTime(), 1.0f);
  EXPECT_FLOAT_EQ(sim.lastStep(), 0.0f);
  EXPECT_TRUE(sim.sources().empty());
}

TEST(WaterSimTest, StepsAtMostOncePerThirtiethAndOnlyInSteppingModes) {
  WaterSim sim(SimRect(0, 0, 1, 1), kWaterSimPool);
  EXPECT_FALSE(sim.StepAt(5.0f, kRenderSunShadow));
  EXPECT_FLOAT_EQ(sim.stepTime(), 1.0f);
  // A step swaps the current state between 0 and 1; the one at 6.0 swaps it back.
  EXPECT_TRUE(sim.StepAt(5.0f, kRenderInteractive));
  EXPECT_EQ(sim.current(), 1);
  EXPECT_FLOAT_EQ(sim.stepTime(), WaterSim::kStepTime);
  // A second pass of the same frame.
  EXPECT_FALSE(sim.StepAt(5.0f, kRenderMirror));
  // No time has passed since the step at 5.0, so this pass gets a step time of 0.
  EXPECT_FLOAT_EQ(sim.stepTime(), 0.0f);
  EXPECT_EQ(sim.current(), 1);
  // A slow frame still steps once.
  EXPECT_TRUE(sim.StepAt(6.0f, kRenderFinal));
  EXPECT_EQ(sim.current(), 0);
}

TEST(WaterSimTest, OneShotSourceFiresOnceAtOrAfterItsStart) {
  WaterSim sim(SimRect(0, 0, 1, 1), kWaterSimPool);
  sim.AddSource(0.5f, 0.5f, true, 2.0f, 0.1f, 0.1f, false);
  // Before its start at 2.0 the source waits in the list; firing takes it out.
  sim.StepAt(1.0f, kRenderInteractive);
  ASSERT_EQ(sim.sources().size(), 1u);
  // Its phase (0.05 < offset) does not matter.
  sim.StepAt(2.05f, kRenderInteractive);
  EXPECT_TRUE(sim.sources().empty());
}

TEST(WaterSimTest, RepeatingSourceFiresInItsPhaseWindowAndNotTwiceWithinTheRefire) {
  RippleSource source;
  source.start = 0.0f;
  // Span and offset add up to a period of 0.2, and the source may fire from the offset to the
  // period's end: phase 0.05 is too early, 0.15 is inside.
  source.span = 0.1f;
  source.offset = 0.1f;
  source.repeat = true;
  EXPECT_FALSE(source.ShouldFire(0.05f));
  EXPECT_TRUE(source.ShouldFire(0.15f));
  source.lastFire = 0.15f;
  EXPECT_FALSE(source.ShouldFire(0.35f));  // in phase, too soon
  EXPECT_FALSE(source.ShouldFire(0.45f));  // out of phase
  EXPECT_TRUE(source.ShouldFire(0.55f));
  EXPECT_FALSE(source.ShouldFire(0.7f));  // phase 0.1 .. 0.2 is half open: 0.7 mod 0.2 is 0.1,
                                          // but within 0.35 s of the last firing
  source.start = 10.0f;
  EXPECT_FALSE(source.ShouldFire(9.0f));
  // A source without a period never fires.
  RippleSource still;
  still.repeat = true;
  EXPECT_FALSE(still.ShouldFire(3.0f));

  WaterSim sim(SimRect(0, 0, 1, 1), kWaterSimPool);
  sim.AddSource(0.5f, 0.5f, true, 0.0f, 0.1f, 0.1f, true);
  int fired = 0;
  // Has to equal the lastFire of a source that has not fired yet, or the frames before the first
  // firing would count as one.
  float previous = -100.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    // The extra millisecond keeps the times off the edges of the phase window: frame 3 is 0.101,
    // not 0.1.
    const float now = static_cast<float>(frame) / 30.0f + 0.001f;
    sim.StepAt(now, kRenderInteractive);
    const float last = sim.sources().front()->lastFire;
    if (last != previous) {
      ++fired;
      EXPECT_GE(last - previous, RippleSource::kRefire);
      const float phase = std::fmod(last, 0.2f);
      EXPECT_GE(phase, 0.1f - 1e-5f);
      EXPECT_LT(phase, 0.2f);
      previous = last;
    }
  }
  EXPECT_GT(fired, 5);
}

TEST(WaterSimTest, CellsClampToTheGridAndSourcesResetTheClock) {
  WaterSim sim(SimRect(1.0f, 2.0f, 1.5f, 12.0f), kWaterSimPool);
  int32_t column = -1, row = -1;
  sim.CellOf(1.5f, 12.0f, &column, &row);
  EXPECT_EQ(column, sim.width() - 1);
  EXPECT_EQ(row, sim.height() - 1);
  sim.CellOf(0.0f, -5.0f, &column, &row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  // The point lies 0.25 and 5 units from the rectangle's corner, which times 36 is column 9 and
  // row 180.
  sim.CellOf(1.25f, 7.0f, &column, &row);
  EXPECT_EQ(column, 9);
  EXPECT_EQ(row, 180);

  sim.StepAt(4.0f, kRenderInteractive);
  const uint32_t id = sim.AddSource(1.25f, 7.0f, false, 0.0f, 1.0f, 0.0f, true);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(sim.sources().front()->size, RippleSource::kFullRipple);
  // Adding or removing a source sets the last step back to 0, so the next StepAt advances although
  // 0.01 s has passed; an unknown id leaves the clock alone.
  EXPECT_FLOAT_EQ(sim.lastStep(), 0.0f);
  EXPECT_TRUE(sim.StepAt(4.01f, kRenderInteractive));
  EXPECT_FALSE(sim.RemoveSource(id + 1000));
  EXPECT_FLOAT_EQ(sim.lastStep(), 4.01f);
  EXPECT_TRUE(sim.RemoveSource(id));
  EXPECT_FLOAT_EQ(sim.lastStep(), 0.0f);
  EXPECT_FALSE(sim.RemoveSource(id));
  // Ids are unique.
  EXPECT_NE(sim.AddSource(1, 2, true, 0, 0, 0, false), sim.AddSource(1, 2, true, 0, 0, 0, false));
}

TEST(WaterSimTest, WithoutTheDeviceThereIsNoStateAndNoStamp) {
  WaterSim sim(SimRect(0, 0, 1, 1), kWaterSimPool);
  EXPECT_FALSE(sim.HasState());
  EXPECT_EQ(sim.State(0), nullptr);
  sim.AddSource(0.5f, 0.5f, false, 0.0f, 0.0f, 0.0f, false);
  // The step still counts and uses up the one-shot source, though there is no state to stamp it
  // on.
  EXPECT_TRUE(sim.StepAt(1.0f, kRenderInteractive));
  EXPECT_TRUE(sim.stamps().empty());
  EXPECT_TRUE(sim.sources().empty());
}

}  // namespace
}  // namespace caldrix
