/*
 * Runs the two kinds of fence, wooden and panel, through what they share as fence lines: their
 * names, taking over a drawn shape, and applying creation settings. Each test creates the objects
 * by type id and works through the common base, so a difference in result comes from the kind.
 * TakeShape copies a source outline into the fence, after which each kind mends the end of the
 * line in its own way.
 */
#include "walls/fenceline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "walls/fence.h"
#include "walls/kindnames.h"
#include "walls/panelfence.h"
#include "walls/panelmodels.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

class FenceLineTest : public FamilyTest<RegisterWalls> {
 protected:
  // The base set-up has to run first. Box parts are then stored under the panel fence's default
  // model path, ready before a test creates a panel fence.
  void SetUp() override {
    FamilyTest::SetUp();
    BoxModelCache::Add(PanelFence::kDefaultModel, PanelParts());
  }
  FenceLine* NewFenceLineOf(int32_t typeId) {
    return dynamic_cast<FenceLine*>(table.CreateObject(typeId));
  }
  // A failed assertion here leaves only this helper, not the test that called it. The points get
  // type 1, so a later check for type 0 shows that TakeShape turned them into corners.
  static void FillSource(Shape& source, const std::vector<Point3>& points, bool closed) {
    ASSERT_TRUE(source.SetFromPoints(Matrix::Identity, points,
                                     std::vector<int32_t>(points.size(), 1), closed));
  }

  BoxModelCache cache;
};

TEST_F(FenceLineTest, EachFenceKindGivesItsOwnName) {
  ExpectKindNames(table, {{Fence::TypeId, 6446}, {PanelFence::TypeId, PanelFence::kNameText}});
}

TEST_F(FenceLineTest, ATakenShapeBecomesACornerLineMendedAtItsEndByTheKind) {
  // An open line ending near its start: a wooden fence closes onto its first point; a panel
  // fence keeps the gap.
  const std::vector<Point3> nearlyClosed{{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0.0005f, 0, 0}};
  Shape open;
  FillSource(open, nearlyClosed, false);
  const struct {
    int32_t typeId;
    bool closes;
  } openCases[] = {{Fence::TypeId, true}, {PanelFence::TypeId, false}};
  for (const auto& c : openCases) {
    SCOPED_TRACE(c.typeId);
    FenceLine* fence = NewFenceLineOf(c.typeId);
    ASSERT_NE(fence, nullptr);
    fence->TakeShape(open, 0, {});
    ASSERT_EQ(fence->outline.curves.size(), 1u);
    const Curve& line = *fence->outline.curves[0];
    // Neither kind drops the near-duplicate end point.
    ASSERT_EQ(line.points.size(), 4u);
    for (const CurvePoint& p : line.points) EXPECT_EQ(p.type, 0) << "every point a corner";
    EXPECT_EQ(fence->IsClosed(), c.closes);
  }

  // A closed curve: the panel fence opens it and ends it on its first point.
  Shape closed;
  FillSource(closed, {{0, 0, 0}, {240, 0, 0}, {240, 0, 240}}, true);
  FenceLine* panels = NewFenceLineOf(PanelFence::TypeId);
  ASSERT_NE(panels, nullptr);
  panels->TakeShape(closed, 0, {});
  ASSERT_EQ(panels->outline.curves.size(), 1u);
  EXPECT_FALSE(panels->outline.curves[0]->closed);
  EXPECT_EQ(panels->outline.curves[0]->points.size(), 4u);
  // The curve's own closed flag is off, but the repeated first point makes three points into four
  // and the fence still counts as closed. IsClosed therefore cannot be replaced by a look at the
  // flag.
  EXPECT_TRUE(panels->IsClosed());
}

TEST_F(FenceLineTest, ATakenShapeTakesTheCreationSettingsOnlyWhenGiven) {
  Shape source;
  FillSource(source, {{0, 0, 0}, {240, 0, 0}}, false);
  const struct {
    int32_t typeId;
    int32_t elevationRow;
  } cases[] = {{Fence::TypeId, Fence::kElevationRow},
               {PanelFence::TypeId, PanelFence::kElevationRow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeId);
    FenceLine* fence = NewFenceLineOf(c.typeId);
    ASSERT_NE(fence, nullptr);
    // A height set beforehand shows whether TakeShape touches it: empty settings leave the 7, and
    // a setting under the kind's own elevation row replaces it with 12.
    fence->elevation = 7.0f;
    fence->TakeShape(source, 0, {});
    EXPECT_FLOAT_EQ(fence->elevation, 7.0f);
    fence->TakeShape(source, 0, {Prop(c.elevationRow, "12", Prop::kTitle)});
    EXPECT_FLOAT_EQ(fence->elevation, 12.0f);
  }
}

}  // namespace
}  // namespace caldrix::test
