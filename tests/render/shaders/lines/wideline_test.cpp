#include "render/shaders/lines/wideline.h"

#include <gtest/gtest.h>

#include "foundation/math/box3.h"
#include "foundation/polylines/polyline.h"
#include "mesh/plangeometry.h"
#include "render/device/geom.h"
#include "render/shaders/lines/widelineshaders.h"
#include "render/shaders/plan/planshader.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

LineStyle Style(int style, float width, uint32_t colour = 0xFF0000FFu) {
  LineStyle s;
  s.style = style;
  s.width = width;
  s.corner = 1;
  s.color = colour;
  return s;
}

const std::vector<std::vector<Point3>> kLine = {{{-50, 0, 0}, {50, 0, 0}, {50, 0, 40}}};

size_t Queued(const ShaderItemList& list) { return list.Count(); }

class WideLineTest : public test::ShaderViewTest {};

// In the plan the line queues on the plan's wide lines at its sort depth, with its depth flag.
TEST_F(WideLineTest, PlanPassQueuesOnThePlanWideLines) {
  WideLine line(Style(3, 2), kLine, false, kKeepHeight, 0, true, false);
  ASSERT_NE(line.Geometry(), nullptr);
  EXPECT_EQ(line.DepthFlag(), 0);
  line.Draw(Style(3, 2), 5.0f);
  const ShaderItemList& sorted = GetPlanShader()->List(2);
  ASSERT_EQ(Queued(sorted), 1u);
  const ShaderItem* item = sorted.Head();
  EXPECT_EQ(item->sortDepth, 5.0f);
  EXPECT_EQ(item->depthMode, 0);
  EXPECT_EQ(static_cast<const PlanShapeItem*>(item)->vertexCount, line.Geometry()->vertexCount);
  // Red, linear.
  EXPECT_FLOAT_EQ(static_cast<const PlanShapeItem*>(item)->constants.colour[0], 1.0f);
  EXPECT_FLOAT_EQ(static_cast<const PlanShapeItem*>(item)->constants.colour[2], 0.0f);
  // A flattened line keeps its depth test whatever was asked.
  EXPECT_EQ(WideLine(Style(3, 2), kLine, false, 0.0f, 0, true, false).DepthFlag(), 1);
}

// Zoomed out so far that a pixel is wider than the line, the strip is rebuilt a pixel wide;
// zoomed back it is rebuilt at the style's width. Other frames reuse the strip.
TEST_F(WideLineTest, PlanLinesAreNeverThinnerThanAPixel) {
  WideLine line(Style(1, 2), kLine, false, kKeepHeight, 0, false, false);
  const uint64_t built = line.builds;
  line.Draw(Style(1, 2), 1.0f);
  line.Draw(Style(1, 2), 1.0f);
  EXPECT_EQ(line.builds, built);
  TopDown(kPassPlan, 10000.0f);  // a pixel is 20000 / 128 wide
  line.Draw(Style(1, 2), 1.0f);
  EXPECT_NEAR(line.BuiltWidth(), pass_.pixelSize, 1e-3f);
  EXPECT_GT(line.BuiltWidth(), 100.0f);
  EXPECT_EQ(line.builds, built + 1);
  TopDown(kPassPlan, 100.0f);
  line.Draw(Style(1, 2), 1.0f);
  EXPECT_EQ(line.BuiltWidth(), 2.0f);
  EXPECT_EQ(line.builds, built + 2);
  // A changed style (only its colour here) drops the strip and builds it again.
  line.Draw(Style(1, 2, 0xFF00FF00u), 1.0f);
  EXPECT_EQ(line.builds, built + 3);
}

// Outside the plan the line goes over the scene (the alpha parent) or onto the ground.
TEST_F(WideLineTest, OtherPassesQueueOverTheSceneOrOnTheGround) {
  TopDown(kPassPerspective, 100.0f);
  WideLine over(Style(1, 2), kLine, false, kKeepHeight, 0, false, false);
  WideLine ground(Style(1, 2), kLine, false, kKeepHeight, 0, false, true);
  over.Draw(Style(1, 2), 3.0f);
  ground.Draw(Style(1, 2), 3.0f);
  const ShaderItemList& alpha = GetShader(kShaderAlphaParent)->Queue();
  ASSERT_EQ(Queued(alpha), 1u);
  EXPECT_EQ(alpha.Head()->sortDepth, kUnsortedDepth);
  const int slot = alpha.Head()->childSlot;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(GetShader(kShaderAlphaParent)->children[static_cast<size_t>(slot)],
            GetShader(kShaderAlphaWideLine));
  EXPECT_EQ(Queued(GetShader(kShaderTileWideLine)->Queue()), 1u);
  // The ground lines draw into the G-buffer: the line's colour where it lies.
  platform::gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  GetShader(kShaderTileWideLine)->Draw();
  std::vector<std::byte> texel(4);
  // World (0, 0) is the middle of the target.
  ASSERT_TRUE(
      platform::gpu::ReadPixels(set_->colour.renderTargetView, kSize / 2, kSize / 2, 1, 1, texel));
  EXPECT_EQ(static_cast<uint8_t>(texel[0]), 255);
  EXPECT_EQ(static_cast<uint8_t>(texel[1]), 0);
}

TEST_F(WideLineTest, NothingToDrawQueuesNothing) {
  struct Case {
    const char* name;
    LineStyle style;
    std::vector<std::vector<Point3>> curves;
  } cases[] = {
      {"style 0", Style(0, 2), kLine},
      {"width 0", Style(1, 0), kLine},
      {"negative width", Style(1, -3), kLine},
      {"style beyond the patterns", Style(9, 2), kLine},
      {"one distinct point", Style(1, 2), {{{1, 0, 1}, {1, 0, 1}}}},
      {"points not finite", Style(1, 2), {{{NAN, 0, 0}, {0, NAN, 0}, {0, 0, INFINITY}}}},
      {"no curves", Style(1, 2), {}},
  };
  TopDown(kPassPerspective, 100.0f);
  for (const Case& c : cases) {
    WideLine line(c.style, c.curves, false, kKeepHeight, 0, false, false);
    EXPECT_EQ(line.Geometry(), nullptr) << c.name;
    line.Draw(c.style, 1.0f);
    EXPECT_EQ(Queued(GetShader(kShaderAlphaParent)->Queue()), 0u) << c.name;
  }
  // In the plan a width of 0 is a hairline a pixel wide; a negative width stays an error.
  TopDown(kPassPlan, 100.0f);
  WideLine hairline(Style(1, 0), kLine, false, kKeepHeight, 0, false, false);
  hairline.Draw(Style(1, 0), 1.0f);
  EXPECT_EQ(Queued(GetPlanShader()->List(2)), 1u);
  EXPECT_EQ(hairline.BuiltWidth(), pass_.pixelSize);
  WideLine negative(Style(1, -3), kLine, false, kKeepHeight, 0, false, false);
  negative.Draw(Style(1, -3), 1.0f);
  EXPECT_EQ(Queued(GetPlanShader()->List(2)), 1u);
}

TEST_F(WideLineTest, BoundsAndPolylines) {
  Polyline polyline;
  polyline.points = {{0, 1, 0}, {10, 2, -5}};
  WideLine line(Style(1, 2), polyline, false, 3.0f, 0.5f, false);
  ASSERT_NE(line.Geometry(), nullptr);
  EXPECT_EQ(line.Geometry()->vertexCount, 4);
  Box3 box;
  line.ExtendBounds(box);
  EXPECT_EQ(box.minX, 0);
  EXPECT_EQ(box.maxY, 2);
  EXPECT_EQ(box.minZ, -5);
}

}  // namespace
}  // namespace caldrix
