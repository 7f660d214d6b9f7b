#include "environment/leaf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/random.h"
#include "foundation/surfaceheight.h"
#include "models/model.h"
#include "objects/objectsfixture.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"

namespace caldrix {
namespace {

constexpr float kLeafStep = 0.05f;

// A flat surface at `height` under every point.
class FlatSurface : public SurfaceHeightSource {
 public:
  explicit FlatSurface(float height) : height_(height) {}
  bool PickSurfaceHeight(float, float, uint32_t, float* height) const override {
    *height = height_;
    return true;
  }

 private:
  float height_;
};

struct LeafFall {
  float seconds = 0;      // until it landed
  float farthest = 0;     // largest horizontal distance from the start
  float restSeconds = 0;  // from landing to its end
  Point3 landed;
};

// Steps a leaf set up at `start` until it ends (at most two minutes).
LeafFall Drop(const Point3& start, uint32_t seed) {
  RandomState = seed;
  auto source = std::make_shared<Model>("leafsource");
  source->Clear();
  Leaf leaf({-1, 0});
  leaf.Setup(source, start, {1.5f, 1.5f, 1.5f});
  // As the plant designer's leaves, which fall outside the walkthrough too.
  leaf.walkthroughOnly = false;
  EXPECT_NE(leaf.model(), nullptr);
  LeafFall fall;
  float previousY = start.y;
  float now = 0;
  while (now < 120.0f) {
    now += kLeafStep;
    const bool wasLanded = leaf.Landed();
    if (!leaf.Step(now, kLeafStep)) break;
    const Point3 p = leaf.Position();
    EXPECT_LE(p.y, previousY + 1e-4f) << "a leaf never rises";
    previousY = p.y;
    fall.farthest = std::max(fall.farthest, std::hypot(p.x - start.x, p.z - start.z));
    if (!wasLanded && leaf.Landed()) {
      fall.seconds = now;
      fall.landed = p;
    }
  }
  fall.restSeconds = now - fall.seconds;
  return fall;
}

TEST(LeafTest, FallsDriftingLandsOnTheSurfaceAndRestsBeforeItEnds) {
  struct Case {
    float ground;
    float startHeight;
  } cases[] = {{0, 300}, {48, 300}, {-20, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    FlatSurface surface(c.ground);
    SetSurfaceHeightSource(&surface);
    for (uint32_t seed : {1u, 77u, 4242u}) {
      const LeafFall fall = Drop({100, c.startHeight, -50}, seed);
      EXPECT_FLOAT_EQ(fall.landed.y, c.ground);
      // Between 18 and 36 inches a second, with the sway.
      const float drop = c.startHeight - c.ground;
      EXPECT_GT(fall.seconds, drop / 36.0f - 0.1f);
      EXPECT_LT(fall.seconds, drop / 18.0f + 0.1f);
      EXPECT_GT(fall.farthest, 0.5f) << "the breeze carries it off";
      EXPECT_NEAR(fall.restSeconds, Leaf::kRestSeconds, 2 * kLeafStep);
    }
    SetSurfaceHeightSource(nullptr);
  }
}

TEST(LeafTest, TheSameDrawsFallTheSameWay) {
  const LeafFall a = Drop({0, 200, 0}, 99);
  const LeafFall b = Drop({0, 200, 0}, 99);
  EXPECT_EQ(a.landed, b.landed);
  EXPECT_FLOAT_EQ(a.seconds, b.seconds);
}

TEST(LeafTest, ALeafThatNeverLandsEndsAfterItsLongestFall) {
  FlatSurface abyss(-1e9f);
  SetSurfaceHeightSource(&abyss);
  RandomState = 5;
  Leaf leaf({-1, 0});
  leaf.Setup(nullptr, {0, 0, 0}, {1, 1, 1});
  leaf.walkthroughOnly = false;
  float now = 0;
  while (leaf.Step(now, 1.0f) && now < 1000) now += 1.0f;
  EXPECT_NEAR(now, Leaf::kLongestFall, 1.0f);
  SetSurfaceHeightSource(nullptr);
}

TEST(LeafTest, APlantsLeafEndsOutsideTheWalkthroughAndEveryLeafWhenLeavesAreOff) {
  BasicSceneServices services;
  SetSceneServices(&services);
  Leaf plants({-1, 0});
  plants.Setup(nullptr, {0, 100, 0}, {1, 1, 1});
  EXPECT_FALSE(plants.Step(0.1f, 0.1f));
  services.walkthrough = true;
  EXPECT_TRUE(plants.Step(0.2f, 0.1f));
  {
    Settings settings;
    settings.LoadProgramSettings();
    settings.FallingLeavesEnabled = true;
    EXPECT_TRUE(plants.Step(0.3f, 0.1f));
    settings.FallingLeavesEnabled = false;
    EXPECT_FALSE(plants.Step(0.4f, 0.1f));
  }
  SetSceneServices(nullptr);
}

TEST(LeafTest, TheWindAmountScalesTheDrift) {
  const std::pair<int, float> cases[] = {{0, 0.5f}, {1, 1.0f}, {2, 0.5f},
                                         {3, 1.5f}, {4, 3.0f}, {7, 1.0f}};
  for (const auto& [amount, factor] : cases)
    EXPECT_FLOAT_EQ(Leaf::WindFactor(amount), factor) << amount;
}

TEST(LeafTest, ThePlantsNextLeafDropsHalfASecondToTwoSecondsLaterInOneDraw) {
  for (uint32_t seed : {0u, 3u, 999u, 123456u}) {
    RandomState = seed;
    RandomUnit();
    const uint32_t afterOneDraw = RandomState;
    RandomState = seed;
    const float next = NextLeafDropTime(100.0f);
    EXPECT_EQ(RandomState, afterOneDraw) << seed;
    EXPECT_GE(next, 100.5f) << seed;
    EXPECT_LE(next, 102.0f) << seed;
  }
}

// Which leaf drops is one draw, made only when there is a leaf to choose: a plant without
// falling leaves leaves the program's random sequence as it was.
TEST(LeafTest, ARandomLeafIsDrawnOnlyWhenThereIsOne) {
  test::TestObject owner({-1, 0}, kPlantTypeId);
  const Box3 box{0, 0, 0, 10, 10, 10};
  RandomState = 17;
  EXPECT_EQ(DropRandomLeaf(owner, {}, box), nullptr);
  EXPECT_EQ(RandomState, 17u);

  const std::vector<std::shared_ptr<Model>> leaves = {std::make_shared<Model>("a"),
                                                      std::make_shared<Model>("b")};
  RandomState = 17;
  RandomInt(1);
  const uint32_t afterOneDraw = RandomState;
  RandomState = 17;
  // Nowhere to drop it (an empty box), or no object table to make it in: no leaf.
  EXPECT_EQ(DropRandomLeaf(owner, leaves, Box3{}), nullptr);
  EXPECT_EQ(RandomState, afterOneDraw);
}

}  // namespace
}  // namespace caldrix
