/*
 * Checks how a water list passes work on to the surfaces it owns and which ones it leaves out. A
 * recording surface counts the calls it receives in a struct kept outside the list, so a test can
 * compare what it asked of the list with what arrived. The cases cover bounds, the search for a
 * pool, picks, deletion and the render passes in which water is drawn.
 */
#include "watersurfaces/waterlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "render/device/renderpass.h"
#include "watersurfaces/water.h"

namespace caldrix {
namespace {

// What the list asked of each surface.
struct ListCalls {
  int updates = 0;
  int draws = 0;
  int masks = 0;
  int snow = 0;
  int hits = 0;
  int deleted = 0;
};

// Counts go to the caller's ListCalls by reference, which is how deletions can still be read once
// the surface is gone. The ListCalls must therefore outlive the list, and the tests declare it
// first so that it is destroyed last.
class RecordingWater : public Water {
 public:
  RecordingWater(ListCalls& calls, int32_t kind, const Box3& box, bool reflects = false)
      : Water(kind, box), calls_(calls), reflects_(reflects) {}
  ~RecordingWater() override { ++calls_.deleted; }
  void Update() override { ++calls_.updates; }
  void Draw() override { ++calls_.draws; }
  void DrawReflectionMask() override { ++calls_.masks; }
  void DrawSnowDepth() override { ++calls_.snow; }
  bool HasReflection() const override { return reflects_; }
  int32_t GetKind() const override { return kind_; }
  void HitTest(PickRecord&, Object*) override { ++calls_.hits; }

 private:
  ListCalls& calls_;
  bool reflects_;
};

Box3 ListBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
  Box3 box;
  box.AddPoint({minX, minY, minZ});
  box.AddPoint({maxX, maxY, maxZ});
  return box;
}

TEST(WaterTest, CentreIsTheMidpointAndRadiusHalfTheDiagonal) {
  ListCalls calls;
  // The diagonal of a 6 x 0 x 8 box is sqrt(36 + 64) = 10, so the radius is 5 and the centre is
  // (3, 0, 4).
  RecordingWater water(calls, kWaterPool, ListBox(0, 0, 0, 6, 0, 8));
  EXPECT_FLOAT_EQ(water.centre().x, 3.0f);
  EXPECT_FLOAT_EQ(water.centre().z, 4.0f);
  EXPECT_FLOAT_EQ(water.radius(), 5.0f);
  // The base answers no ripple.
  EXPECT_EQ(water.AddRipple(nullptr, {3, 0, 4}, 1, 0, 0, 0, false), 0u);
}

TEST(WaterListTest, EmptyListAnswersNothing) {
  WaterList list;
  EXPECT_FALSE(list.AnyActive());
  EXPECT_EQ(list.FindFirstPool(), nullptr);
  const Box3 before = ListBox(1, 2, 3, 4, 5, 6);
  Box3 box = before;
  list.AddBounds(box);
  EXPECT_EQ(box, before);
}

TEST(WaterListTest, FindsFirstPoolAndAnyReflectingSurface) {
  ListCalls calls;
  WaterList list;
  // A stream that does not reflect must satisfy neither question. The pool added next reflects,
  // which turns AnyActive true, and a second pool follows it to show that the search returns the
  // earliest one added.
  list.Add(std::make_unique<RecordingWater>(calls, kWaterStream, ListBox(0, 0, 0, 1, 1, 1)));
  EXPECT_FALSE(list.AnyActive());
  EXPECT_EQ(list.FindFirstPool(), nullptr);
  Water* pool = list.Add(
      std::make_unique<RecordingWater>(calls, kWaterPool, ListBox(0, 0, 0, 1, 1, 1), true));
  list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, ListBox(0, 0, 0, 1, 1, 1)));
  EXPECT_TRUE(list.AnyActive());
  EXPECT_EQ(list.FindFirstPool(), pool);
}

TEST(WaterListTest, BoundsSkipEmptyAndNanBoxes) {
  ListCalls calls;
  WaterList list;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Box3 nanBox = ListBox(0, 0, 0, 1, 1, 1);
  // One NaN coordinate is enough to rule out the whole box. If it were merged, the NaN could
  // spread into the bounds of everything else.
  nanBox.maxY = nan;
  list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, Box3{}));
  list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, nanBox));
  Box3 box = ListBox(0, 0, 0, 1, 1, 1);
  list.AddBounds(box);
  EXPECT_EQ(box, ListBox(0, 0, 0, 1, 1, 1));
  // This box has no depth in z yet still counts, unlike the default Box3. Merged with the unit box
  // it gives x from -5 to 1, y from 0 to 3 and z from 0 to 1.
  list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, ListBox(-5, 0, 0, 0, 3, 0)));
  list.AddBounds(box);
  EXPECT_EQ(box, ListBox(-5, 0, 0, 1, 3, 1));
}

TEST(WaterListTest, PicksReachSurfacesOnlyWithTheWaterBit) {
  ListCalls calls;
  WaterList list;
  list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, ListBox(0, 0, 0, 1, 1, 1)));
  // Many other flag bits are set here, so the pick is refused for lacking the water bit and not
  // for having no flags.
  PickRecord without({0, 10, 0}, {0, -10, 0}, 0x7FFF0000);
  list.HitTest(without, nullptr);
  EXPECT_EQ(calls.hits, 0);
  PickRecord with({0, 10, 0}, {0, -10, 0}, kPickWater);
  list.HitTest(with, nullptr);
  EXPECT_EQ(calls.hits, 1);
}

TEST(WaterListTest, DeletesEverySurfaceOnceOnClearAndDestruction) {
  ListCalls calls;
  {
    // Clear deletes two surfaces and leaves the list usable; the third, added afterwards, is
    // deleted when this scope ends, which brings the count to 3.
    WaterList list;
    list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, Box3{}));
    list.Add(std::make_unique<RecordingWater>(calls, kWaterStream, Box3{}));
    list.Clear();
    EXPECT_EQ(calls.deleted, 2);
    EXPECT_TRUE(list.Empty());
    list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, Box3{}));
    list.UpdateAll();
    EXPECT_EQ(calls.updates, 1);
  }
  EXPECT_EQ(calls.deleted, 3);
}

// Which passes draw water: the kind decides all three walks, the mode mask only drawing.
struct WaterPassCase {
  int kind;
  uint32_t mask;
  int draws;
  int masksAndSnow;
};

TEST(WaterListTest, DrawsOnlyInPerspectiveAndDepthPasses) {
  // The sun shadow row separates the two rules: its perspective kind lets the mask and snow walks
  // through, while its mode mask stops only Draw. The plan and top-down kinds stop all three.
  const WaterPassCase cases[] = {
      {kPassPerspective, kRenderInteractive, 1, 1}, {kPassDepthOnly, kRenderFinal, 1, 1},
      {kPassPerspective, kRenderCapture, 1, 1},     {kPassPerspective, kRenderSunShadow, 0, 1},
      {kPassPlan, kRenderInteractive, 0, 0},        {kPassTopDown, kRenderInteractive, 0, 0},
  };
  for (const WaterPassCase& c : cases) {
    ListCalls calls;
    WaterList list;
    list.Add(std::make_unique<RecordingWater>(calls, kWaterPool, ListBox(0, 0, 0, 1, 1, 1)));
    RenderPass pass;
    pass.kind = c.kind;
    pass.mask = c.mask;
    // The list reads the pass that is current, so this object has to stay in scope until the three
    // walks are done.
    CurrentPassForReading current(&pass);
    list.DrawAll();
    list.DrawReflectionMasks();
    list.DrawSnowDepthAll();
    EXPECT_EQ(calls.draws, c.draws) << c.kind << " " << c.mask;
    EXPECT_EQ(calls.masks, c.masksAndSnow) << c.kind << " " << c.mask;
    EXPECT_EQ(calls.snow, c.masksAndSnow) << c.kind << " " << c.mask;
  }
}

}  // namespace
}  // namespace caldrix
