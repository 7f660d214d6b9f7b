/*
 * Checks a solid made by pushing a plan outline upwards, with optional end caps and a taper. An
 * outline goes in as points, Update builds the mesh, and triangle counts, open edges, volume and
 * bounds are compared with figures worked out by hand. Further tests cover saving, holes and their
 * undo, moving the outline, and the template that a new extrusion copies. Horizontal moves end up
 * in the outline's position and vertical ones in Elevation.
 */
#include "solids/extrusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/prop.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class ExtrusionTest : public SolidsTest {
 protected:
  // Hides the fixture's Make template, so tests that want an extrusion without an outline call
  // SolidsTest::Make<Extrusion>() by its full name. The list of zeros must match the points in
  // length.
  Extrusion* Make(const std::vector<Point3>& points, bool closed) {
    Extrusion* extrusion = SolidsTest::Make<Extrusion>();
    extrusion->outline.SetFromPoints(Matrix::Identity, points,
                                     std::vector<int32_t>(points.size(), 0), closed);
    return extrusion;
  }
  static std::vector<Point3> Square(float x0, float z0, float side) {
    return {{x0, 0, z0}, {x0 + side, 0, z0}, {x0 + side, 0, z0 + side}, {x0, 0, z0 + side}};
  }
};

TEST_F(ExtrusionTest, BuildsTheOutlinePushedUp) {
  // No case sets Height, so the 12 in the volumes and bounds is the default. A capped square has 4
  // walls and 2 caps of two triangles, 12 in all. Without caps the 8 wall triangles are doubled to
  // 16, and the open outline's 2 walls give 2·2·2 = 8.
  struct Case {
    const char* name;
    std::vector<Point3> points;
    bool closed, caps;
    // Percentage taken off the outline's size at the top. On a 100 square, 50 leaves a 50 square,
    // so the volume is 12/3·(10000 + 2500 + 5000) = 70000. At 100 the top is a point: 4 wall
    // triangles and 2 for the base make 6.
    float taper;
    bool solid;     // closed mesh
    double volume;  // when solid
    int triangles;
  } cases[] = {
      {"capped square", Square(100, 200, 100), true, true, 0, true, 100 * 100 * 12.0, 12},
      {"drawn the other way",
       {{100, 0, 200}, {100, 0, 300}, {200, 0, 300}, {200, 0, 200}},
       true,
       true,
       0,
       true,
       100 * 100 * 12.0,
       12},
      {"no caps: double-sided walls", Square(0, 0, 100), true, false, 0, false, 0, 16},
      {"open: double-sided, caps ignored",
       {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}},
       false,
       true,
       0,
       false,
       0,
       8},
      {"taper 50", Square(0, 0, 100), true, true, 50, true, 12 / 3.0 * (10000 + 2500 + 5000), 12},
      {"taper 100: a pyramid", Square(0, 0, 100), true, true, 100, true, 100 * 100 * 12 / 3.0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Extrusion* extrusion = Make(c.points, c.closed);
    extrusion->AddCaps = c.caps;
    extrusion->Taper = c.taper;
    extrusion->Smooth = false;
    extrusion->Update();
    const SolidMeshStats stats = MeasureSolid(extrusion->model());
    EXPECT_EQ(stats.triangles, c.triangles);
    // Checked in both directions: a case not marked solid has to show open edges.
    EXPECT_EQ(stats.openEdges == 0, c.solid);
    if (c.solid) {
      EXPECT_NEAR(stats.volume, c.volume, 1e-4 * c.volume);
    }
    // With these arguments the answer follows the caps setting in all the cases, including the
    // open outline, whose mesh ignores that setting.
    EXPECT_EQ(extrusion->IsClosedSolid(0, true), c.caps);
    // Pos holds the outline's centre; the solid stands on the ground.
    Box3 box;
    // The expected centre comes from the points as drawn; the first square, from 100 to 200 and
    // from 200 to 300, gives 150 and 250.
    for (const Point3& p : c.points) box.AddPoint(p);
    EXPECT_FLOAT_EQ(extrusion->Pos.x, (box.minX + box.maxX) / 2);
    EXPECT_FLOAT_EQ(extrusion->Pos.z, (box.minZ + box.maxZ) / 2);
    EXPECT_NEAR(extrusion->GetBox3().minY, 0.0f, 1e-4f);
    EXPECT_NEAR(extrusion->GetBox3().maxY, 12.0f, 1e-4f);
  }
}

// A bow tie crosses itself: it still builds, walls along the whole outline and both lobes
// capped (the crossing is a corner of each lobe's cap), standing over the outline's box.
TEST_F(ExtrusionTest, ASelfCrossingOutlineStillBuilds) {
  const std::vector<Point3> bowTie = {{0, 0, 0}, {100, 0, 100}, {100, 0, 0}, {0, 0, 100}};
  Extrusion* extrusion = Make(bowTie, true);
  extrusion->Smooth = false;
  extrusion->Update();
  const SolidMeshStats stats = MeasureSolid(extrusion->model());
  // The four outline edges give 8 wall triangles. The edges cross at (50, 50), which leaves two
  // triangular lobes, each capped at top and bottom, for 4 more.
  EXPECT_EQ(stats.triangles, 12);
  const Box3 box = extrusion->GetBox3();
  EXPECT_NEAR(box.maxX - box.minX, 100.0f, 1e-3f);
  EXPECT_NEAR(box.maxZ - box.minZ, 100.0f, 1e-3f);
  EXPECT_NEAR(box.maxY - box.minY, 12.0f, 1e-3f);
}

TEST_F(ExtrusionTest, SavesLoadsAndSavesAgainTheSameKeys) {
  Extrusion* extrusion = Make(Square(0, 0, 50), true);
  extrusion->Height = 30;
  extrusion->Taper = 20;
  extrusion->AddCaps = false;
  // The outline is built before saving, so the text compared below is that of an updated object.
  extrusion->Update();
  const std::string first = Saved(*extrusion);
  Extrusion* copy = SolidsTest::Make<Extrusion>();
  LoadFrom(*copy, first);
  EXPECT_FLOAT_EQ(copy->Height, 30.0f);
  EXPECT_FLOAT_EQ(copy->Taper, 20.0f);
  EXPECT_FALSE(copy->AddCaps);
  ASSERT_EQ(copy->outline.curves.size(), 1u);
  EXPECT_EQ(copy->outline.curves[0]->points.size(), 4u);
  EXPECT_EQ(Saved(*copy), first);
}

// Joins two closed curves into one outline, checks the well, then opens the outline through its
// row. Opening keeps just the outer curve, so the row's value alone cannot bring the hole back;
// the extra undo data carries what was lost.
TEST_F(ExtrusionTest, OpeningDeletesHolesAndItsUndoBringsThemBack) {
  Extrusion* extrusion = Make(Square(0, 0, 100), true);
  Shape hole;
  hole.SetFromPoints(Matrix::Identity, Square(25, 25, 50), {0, 0, 0, 0}, true);
  hole.curves[0]->SetWinding(0);
  CurveList curves;
  curves.curves = {extrusion->outline.curves[0], hole.curves[0]};
  // The curve pointers now sit in the joint list as well. Emptying both source lists leaves a
  // single holder for each curve before TakeCurves hands them to the outline.
  extrusion->outline.curves.curves.clear();
  hole.curves.curves.clear();
  ASSERT_TRUE(extrusion->outline.TakeCurves(curves));
  ASSERT_EQ(extrusion->outline.curves.size(), 2u);
  extrusion->Update();
  // The hole leaves a well: no wall across the jump between the curves.
  const SolidMeshStats withHole = MeasureSolid(extrusion->model());
  EXPECT_EQ(withHole.openEdges, 0);
  EXPECT_NEAR(withHole.volume, (10000 - 2500) * 12.0, 1.0);

  std::string before;
  PropExtra undo;
  // Has to run before the row changes, while the hole still exists to be recorded.
  extrusion->GetProp(Extrusion::kClosedRow, before, &undo);
  EXPECT_EQ(before, "1");
  EXPECT_FALSE(undo.IsEmpty());
  extrusion->SetProp(Extrusion::kClosedRow, "0", nullptr);
  EXPECT_EQ(extrusion->outline.curves.size(), 1u);
  EXPECT_FALSE(extrusion->outline.curves[0]->closed);
  // The same setter undoes the change when it is given the old value together with the recorded
  // data.
  extrusion->SetProp(Extrusion::kClosedRow, before, &undo);
  EXPECT_EQ(extrusion->outline.curves.size(), 2u);
  EXPECT_TRUE(extrusion->outline.curves[0]->closed);
}

TEST_F(ExtrusionTest, RowsAndMovesOfTheOutline) {
  Extrusion* extrusion = Make(Square(0, 0, 100), true);
  extrusion->Update();
  std::vector<Prop> props;
  extrusion->GetProps(props);
  for (int32_t id : {GeomObj::kRotateXRow, GeomObj::kRotateYRow, GeomObj::kRotateZRow})
    EXPECT_LT(FindPropIndex(props, id), 0) << id;
  const int triangles = FindPropIndex(props, Extrusion::kTrianglesRow);
  ASSERT_GE(triangles, 0);
  // The row reports the built mesh, so Update has to come before GetProps. The 12 also shows that
  // a plain extrusion has caps on.
  EXPECT_EQ(props[static_cast<size_t>(triangles)].value, "12");
  extrusion->SetProp(Extrusion::kHeightRow, "40", nullptr);
  extrusion->SetProp(Extrusion::kSmoothRow, "0", nullptr);
  EXPECT_FLOAT_EQ(extrusion->Height, 40.0f);
  EXPECT_FALSE(extrusion->Smooth);

  // The square's centre starts at (50, 50); moving by 30 and -10 brings it to (80, 40).
  extrusion->TranslateFrom(extrusion->GetXform(), extrusion->GetPivot(), {30, 0, -10}, false,
                           false);
  extrusion->Update();
  EXPECT_FLOAT_EQ(extrusion->Pos.x, 80.0f);
  EXPECT_FLOAT_EQ(extrusion->Pos.z, 40.0f);
  EXPECT_NEAR(extrusion->GetBox3().maxY, 40.0f, 1e-4f);
  // A vertical move raises it without touching the outline.
  extrusion->TranslateFrom(extrusion->GetXform(), extrusion->GetPivot(), {0, 7, 0}, true, false);
  // Read without another Update: the elevation and the bounds already include the vertical move.
  EXPECT_FLOAT_EQ(extrusion->Elevation, 7.0f);
  EXPECT_NEAR(extrusion->GetBox3().minY, 7.0f, 1e-4f);
}

TEST_F(ExtrusionTest, ANewExtrusionTakesTheTemplate) {
  // Taken by reference, so the two settings below change the shared template itself. They must be
  // written before InitFromPoints, which copies the template into the object.
  std::vector<Prop>& settings = GetPropTemplate(Extrusion::TypeId);
  EXPECT_LT(FindPropIndex(settings, GeomObj::kElevationRow), 0);
  SetPropValueFloat(settings, Extrusion::kHeightRow, 20.0f);
  SetPropValueInt(settings, Extrusion::kCapsRow, 0);
  Extrusion* extrusion = SolidsTest::Make<Extrusion>();
  extrusion->InitFromPoints(Square(0, 0, 10), {0, 0, 0, 0}, true);
  EXPECT_FLOAT_EQ(extrusion->Height, 20.0f);
  EXPECT_FALSE(extrusion->AddCaps);
  // Untouched in the template, so this keeps its default beside the two changed settings.
  EXPECT_TRUE(extrusion->Smooth);
  EXPECT_FLOAT_EQ(extrusion->Elevation, 0.0f);
}

}  // namespace
}  // namespace caldrix::test
