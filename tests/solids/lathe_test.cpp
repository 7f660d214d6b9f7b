/*
 * Checks a solid made by turning a plan outline about an axis set off from its side. The outline,
 * sweep, side count and caps go in, Update builds the mesh and the axis line, and the result is
 * measured against volumes of flat-sided wedges, not round ones. The remaining tests cover the
 * mirrored turn, saving, rows, rotation and the template of a new lathe. Rotating the object
 * changes AxisAngle, which is kept within one turn.
 */
#include "solids/lathe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "solids/lathepage.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class LatheTest : public SolidsTest {
 protected:
  // Hides the fixture's Make template; tests that need a lathe without an outline name
  // SolidsTest::Make<Lathe>() in full.
  Lathe* Make(const std::vector<Point3>& points, bool closed) {
    Lathe* lathe = SolidsTest::Make<Lathe>();
    lathe->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                 closed);
    return lathe;
  }
};

// A 10 x 10 square in plan; the axis runs along z 12 beyond its side, so the square turns at
// radii 12 to 22 (its centre at 17).
const std::vector<Point3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
// A line along z: turned full circle it is the side of a cylinder of radius 12.
const std::vector<Point3> kLine = {{0, 0, 0}, {0, 0, 10}};

TEST_F(LatheTest, TurnsTheOutlineAboutItsAxis) {
  struct Case {
    const char* name;
    const std::vector<Point3>* points;
    bool closed, caps;
    // In degrees; 360 joins the last section to the first.
    float sweep;
    int sides;
    bool solid;
    // The quarter ring has 6 wedges of 15°: 6·sin 15°·100·17 ≈ 2640. The capped tube is a 12-sided
    // prism of radius 12 and length 10: 6·sin 30°·144·10 = 4320.
    double volume;
    // Caps make sense when exactly one of two things holds: the outline is closed, or the turn is
    // full. A closed ring has nothing left to cap, and an open outline on a part turn has no flat
    // end to fill. The answer does not depend on whether AddCaps is set.
    bool capsAllowed;
  } cases[] = {
      // Each of n wedges of angle a sweeps the section's area at its centre's radius × sin a.
      {"ring", &kSquare, true, false, 360, 24, true, 24 * std::sin(kTwoPi / 24) * 100 * 17, false},
      {"quarter ring, capped", &kSquare, true, true, 90, 6, true,
       6 * std::sin(kPi / 2 / 6) * 100 * 17, true},
      {"capped tube", &kLine, false, true, 360, 12, true,
       12 / 2.0 * std::sin(kTwoPi / 12) * 144 * 10, true},
      {"open tube", &kLine, false, false, 360, 12, false, 0, true},
      {"open half tube", &kLine, false, true, 180, 12, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lathe* lathe = Make(*c.points, c.closed);
    lathe->AddCaps = c.caps;
    lathe->SweepAngle = c.sweep;
    lathe->NumSides = c.sides;
    lathe->Smooth = false;
    lathe->Update();
    const SolidMeshStats stats = MeasureSolid(lathe->model());
    EXPECT_GT(stats.triangles, 0);
    EXPECT_EQ(stats.openEdges == 0, c.solid);
    if (c.solid) {
      EXPECT_NEAR(stats.volume, c.volume, 1e-4 * c.volume);
    }
    // A part turn rises out of the ground; a full turn centres on the axis at the ground.
    const Box3 box = lathe->GetBox3();
    EXPECT_NEAR(box.minY, c.sweep < 360 ? 0.0f : -box.maxY, 1e-3f);
    ASSERT_EQ(lathe->axisLine.size(), 2u);
    // The outline's near side is at x 0 and the default axis offset is 12, so the axis lies at
    // -12.
    EXPECT_FLOAT_EQ(lathe->Pos.x, -12.0f);
    EXPECT_EQ(LatheCapsAllowed({lathe}), c.capsAllowed);
  }
}

TEST_F(LatheTest, MirrorTurnsTheOtherWayAboutTheOtherSide) {
  Lathe* lathe = Make(kSquare, true);
  lathe->SweepAngle = 90;
  lathe->SweepMirror = true;
  lathe->Update();
  // The axis moves to the far side of the square: its edge at 10 plus the offset of 12.
  EXPECT_FLOAT_EQ(lathe->Pos.x, 22.0f);
  EXPECT_NEAR(lathe->GetBox3().minY, 0.0f, 1e-3f);
  EXPECT_EQ(MeasureSolid(lathe->model()).openEdges, 0);
}

TEST_F(LatheTest, SavesLoadsAndSavesAgainTheSameKeys) {
  Lathe* lathe = Make(kSquare, true);
  // Below the least count the mesh can use. The mesh is built with three, but the field keeps 2,
  // and that 2 is what gets saved and loaded again.
  lathe->NumSides = 2;
  lathe->SweepAngle = 120;
  lathe->AxisOffset = 30;
  lathe->AxisAngle = 0.5f;
  lathe->SweepMirror = true;
  lathe->Update();
  // Fewer than three sides build three.
  EXPECT_EQ(MeasureSolid(lathe->model()).openEdges, 0);
  const std::string first = Saved(*lathe);
  Lathe* copy = SolidsTest::Make<Lathe>();
  LoadFrom(*copy, first);
  EXPECT_EQ(copy->NumSides, 2);
  EXPECT_FLOAT_EQ(copy->SweepAngle, 120.0f);
  EXPECT_FLOAT_EQ(copy->AxisOffset, 30.0f);
  EXPECT_FLOAT_EQ(copy->AxisAngle, 0.5f);
  EXPECT_TRUE(copy->SweepMirror);
  // A separate field from SweepMirror; loading the one must not set the other.
  EXPECT_FALSE(copy->Mirror);
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(LatheTest, RowsTurnsAndSolidity) {
  Lathe* lathe = Make(kSquare, true);
  lathe->SetProp(Lathe::kSidesRow, "8", nullptr);
  lathe->SetProp(Lathe::kSweepRow, "270", nullptr);
  lathe->SetProp(Lathe::kAxisOffsetRow, "6", nullptr);
  EXPECT_EQ(lathe->NumSides, 8);
  EXPECT_FLOAT_EQ(lathe->SweepAngle, 270.0f);
  EXPECT_FLOAT_EQ(lathe->AxisOffset, 6.0f);
  // At 270 degrees the answer depends on the arguments. Once the sweep is 360, the closed outline
  // meets itself and this same call gives true.
  EXPECT_FALSE(lathe->IsClosedSolid(0, false));
  EXPECT_TRUE(lathe->IsClosedSolid(3, true));
  lathe->SetProp(Lathe::kSweepRow, "360", nullptr);
  EXPECT_TRUE(lathe->IsClosedSolid(0, false));
  std::vector<Prop> props;
  lathe->Update();
  lathe->GetProps(props);
  // Literal ids, so a row renumbered out of this set is noticed. The Y rotation row is absent, as
  // turning in plan goes through AxisAngle instead.
  for (int32_t id : {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
  EXPECT_LT(FindPropIndex(props, GeomObj::kRotateYRow), 0);

  lathe->RotateAbout(lathe->GetXform(), {0, 0, 0}, lathe->GetPivot(), lathe->GetAngle(), kHalfPiF);
  EXPECT_NEAR(lathe->AxisAngle, kHalfPiF, 1e-5f);
  // A half turn on top of the quarter turn would reach 3π/2, so the angle has to wrap into the
  // range from -π up to but not including π.
  lathe->RotateAbout(lathe->GetXform(), {0, 0, 0}, lathe->GetPivot(), lathe->GetAngle(), kPiF);
  EXPECT_GE(lathe->AxisAngle, -kPiF);
  EXPECT_LT(lathe->AxisAngle, kPiF);
}

TEST_F(LatheTest, ANewLatheTakesTheTemplate) {
  const std::vector<Prop>& settings = GetPropTemplate(Lathe::TypeId);
  EXPECT_LT(FindPropIndex(settings, GeomObj::kElevationRow), 0);
  Lathe* lathe = SolidsTest::Make<Lathe>();
  // Init fills the settings from the template, which this test reads but does not change, so the
  // values below are its defaults.
  lathe->InitFromPoints(kLine, {1, 1}, false);
  EXPECT_EQ(lathe->NumSides, 24);
  EXPECT_FLOAT_EQ(lathe->SweepAngle, 360.0f);
  EXPECT_FLOAT_EQ(lathe->AxisOffset, 12.0f);
  EXPECT_TRUE(lathe->AddCaps);
  EXPECT_TRUE(lathe->Smooth);
}

}  // namespace
}  // namespace caldrix::test
