/*
 * Checks a solid defined by a height, two end radii and a side count, from its fields through to
 * the built mesh. Tests set the fields or rows, call Update, which limits the fields in place and
 * builds the model, and then measure that model with MeasureSolid. Area and volume rows are held
 * to the round formulas, while the mesh is held to the polygon it is really made of. Saving,
 * loading, scaling and the row lists are covered as well.
 */
#include "solids/cylinder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/angles.h"
#include "objects/prop.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class CylinderTest : public SolidsTest {};

// The volume of the built frustum over regular polygons of `sides` corners.
double PolygonFrustumVolume(double h, double r1, double r2, int sides) {
  // Area of a regular polygon whose corners lie on a circle of radius 1, so multiplying by r²
  // gives an end's area. For 24 sides it is 12·sin 15° ≈ 3.106, a little under π.
  const double k = sides / 2.0 * std::sin(2.0 * kPi / sides);
  const double a1 = k * r1 * r1;
  const double a2 = k * r2 * r2;
  // The mean-area term makes one formula serve all the shapes: equal radii give h·a1, and a zero
  // radius leaves h·a1/3, a cone.
  return h / 3.0 * (a1 + a2 + std::sqrt(a1 * a2));
}

// The first five cases keep their values; the rest show the limits. Sides 0 becomes 3 and 100000
// becomes 60, height 99999 becomes 3600 and radius 5000 becomes 1200. A zero Radius1 stands beside
// a Radius2 of 24, yet -3 beside -1 becomes 0.25 and 0, so one end keeps some area.
TEST_F(CylinderTest, BuildsClosedSolidsOfTheFrustumVolume) {
  struct Case {
    const char* name;
    float height, radius1, radius2;
    int sides;
    bool smooth;
    // What the build keeps of them.
    float builtHeight, builtRadius1, builtRadius2;
    int builtSides;
  } cases[] = {
      {"cylinder", 60, 30, 30, 24, true, 60, 30, 30, 24},
      {"faceted", 60, 30, 30, 8, false, 60, 30, 30, 8},
      {"cone", 48, 24, 0, 24, true, 48, 24, 0, 24},
      {"upside-down cone", 48, 0, 24, 12, true, 48, 0, 24, 12},
      {"frustum", 10, 20, 5, 30, false, 10, 20, 5, 30},
      {"no sides", 10, 5, 5, 0, true, 10, 5, 5, 3},
      {"too many sides", 10, 5, 5, 100000, true, 10, 5, 5, 60},
      {"negative sizes", -4, -3, -1, 16, true, 0.25f, 0.25f, 0, 16},
      {"huge", 99999, 5000, 10, 16, true, 3600, 1200, 10, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cylinder* cylinder = Make<Cylinder>();
    cylinder->Height = c.height;
    cylinder->Radius1 = c.radius1;
    cylinder->Radius2 = c.radius2;
    cylinder->Sides = c.sides;
    cylinder->Smooth = c.smooth;
    cylinder->Update();
    // Update writes the limited values back into the fields, so they are compared after it and not
    // with the inputs.
    EXPECT_FLOAT_EQ(cylinder->Height, c.builtHeight);
    EXPECT_FLOAT_EQ(cylinder->Radius1, c.builtRadius1);
    EXPECT_FLOAT_EQ(cylinder->Radius2, c.builtRadius2);
    EXPECT_EQ(cylinder->Sides, c.builtSides);
    const SolidMeshStats stats = MeasureSolid(cylinder->model());
    EXPECT_EQ(stats.openEdges, 0);
    const double volume =
        PolygonFrustumVolume(c.builtHeight, c.builtRadius1, c.builtRadius2, c.builtSides);
    // The tolerance is relative because the volumes run from about 0.016 for the negative sizes to
    // billions for the huge case.
    EXPECT_NEAR(stats.volume, volume, 1e-4 * volume);
    const Box3 bounds = cylinder->GetBox3();
    EXPECT_NEAR(bounds.minY, 0.0f, 1e-3f);
    EXPECT_NEAR(bounds.maxY, c.builtHeight, 1e-3f * c.builtHeight);
  }
}

// Update is not called here: both figures come straight from the fields, using true circles
// whatever the number of sides.
TEST_F(CylinderTest, InformationRowsFollowTheRoundFormulas) {
  Cylinder* cylinder = Make<Cylinder>();
  cylinder->Height = 4;
  cylinder->Radius1 = 3;
  cylinder->Radius2 = 0;
  // A 3-4-5 cone: side π·3·5, base π·9, volume π·9·4/3.
  EXPECT_NEAR(cylinder->Area(), kPiF * (9 + 15), 1e-3f);
  EXPECT_NEAR(cylinder->Volume(), kPiF * 12, 1e-3f);
  cylinder->Radius2 = 3;
  // An upright cylinder of radius 3 and height 4: the two ends give 2·9 = 18 and the side 2·3·4 =
  // 24, both times π.
  EXPECT_NEAR(cylinder->Area(), kPiF * (18 + 24), 1e-3f);
  EXPECT_NEAR(cylinder->Volume(), kPiF * 36, 1e-3f);
}

TEST_F(CylinderTest, StartsAsAConeAndReadsMissingKeysAsZero) {
  Cylinder* made = Make<Cylinder>();
  EXPECT_FLOAT_EQ(made->Height, 48.0f);
  EXPECT_FLOAT_EQ(made->Radius1, 24.0f);
  EXPECT_FLOAT_EQ(made->Radius2, 0.0f);
  EXPECT_EQ(made->Sides, 24);
  EXPECT_TRUE(made->Smooth);

  Cylinder* loaded = Make<Cylinder>();
  // Sides and Smooth are left out on purpose. Loading does not fall back on the 24 sides and
  // smoothing of a new cylinder, and the zero stays in the field until Update raises it to 3.
  LoadLines(*loaded, {"Height=10", "Radius1=5", "Radius2=5"});
  EXPECT_EQ(loaded->Sides, 0);
  EXPECT_FALSE(loaded->Smooth);
  loaded->Update();
  EXPECT_EQ(loaded->Sides, 3);
  EXPECT_EQ(MeasureSolid(loaded->model()).openEdges, 0);
}

TEST_F(CylinderTest, SavesLoadsAndSavesAgainTheSameKeys) {
  Cylinder* cylinder = Make<Cylinder>();
  cylinder->Height = 30;
  cylinder->Radius1 = 12.5f;
  cylinder->Radius2 = 4;
  cylinder->Sides = 9;
  cylinder->Smooth = false;
  cylinder->Pos = {1, 0, 2};
  cylinder->Angles = {0, 30, 0};
  const std::string first = Saved(*cylinder);
  Cylinder* copy = Make<Cylinder>();
  LoadFrom(*copy, first);
  EXPECT_FLOAT_EQ(copy->Radius1, 12.5f);
  EXPECT_EQ(copy->Sides, 9);
  EXPECT_FALSE(copy->Smooth);
  EXPECT_EQ(copy->Angles, (Point3{0, 30, 0}));
  // Comparing the whole saved text also covers values not checked one by one above, such as
  // Height, Radius2 and Pos.
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(CylinderTest, RowsSetValuesAndScaleUsesOneFactor) {
  Cylinder* cylinder = Make<Cylinder>();
  cylinder->SetProp(Cylinder::kHeightRow, "20", nullptr);
  cylinder->SetProp(Cylinder::kRadius1Row, "10", nullptr);
  cylinder->SetProp(Cylinder::kRadius2Row, "6", nullptr);
  // A fractional side count is cut, not rounded: 7.9 gives 7.
  cylinder->SetProp(Cylinder::kSidesRow, "7.9", nullptr);
  cylinder->SetProp(Cylinder::kSmoothRow, "0", nullptr);
  EXPECT_EQ(cylinder->Sides, 7);
  EXPECT_FALSE(cylinder->Smooth);
  std::string value;
  cylinder->GetProp(Cylinder::kSidesRow, value, nullptr);
  EXPECT_EQ(value, "7");
  cylinder->Update();

  // Three unequal factors, one of them negative, must not distort the round section. All sizes
  // grow by the same 1.5: radii 10 to 15 and 6 to 9, height 20 to 30.
  cylinder->ScaleAbout(cylinder->GetXform(), {0, 0, 0}, cylinder->GetPivot(), cylinder->GetScale(),
                       {0.5f, 3.0f, -0.5f});
  EXPECT_FLOAT_EQ(cylinder->Radius1, 15.0f);
  EXPECT_FLOAT_EQ(cylinder->Radius2, 9.0f);
  EXPECT_FLOAT_EQ(cylinder->Height, 30.0f);

  std::vector<Prop> props;
  cylinder->GetProps(props);
  // The ids are written as numbers, so a row that is dropped or renumbered out of this set fails
  // here even if its constant still compiles. FindPropIndex is negative for a missing row.
  for (int32_t id : {28, 12, 13, 24, 32, 33, 34, 35, 36, 37, 38, 39})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
  // The creation mode rows belong to the tool's template only.
  EXPECT_LT(FindPropIndex(props, Cylinder::kCentreModeRow), 0);
  const std::vector<Prop>& creation = GetPropTemplate(Cylinder::TypeId);
  // The position matters here, not just the presence: the row has to be third in the template.
  EXPECT_EQ(FindPropIndex(creation, Cylinder::kCentreModeRow), 2);
  EXPECT_GE(FindPropIndex(creation, GeomObj::kMaterialRow), 0);
}

}  // namespace
}  // namespace caldrix::test
