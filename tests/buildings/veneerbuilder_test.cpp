#include "buildings/veneerbuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"

namespace caldrix::test {
namespace {

using B = Building;

// The walls of a 240-inch square, anticlockwise seen from above (the builders' winding): the
// first from (0, 0) to (0, 240), its outer side towards -x.
std::vector<Point3> Square() {
  const std::vector<Point3> c = {{0, 0, 0}, {0, 0, 240}, {240, 0, 240}, {240, 0, 0}};
  std::vector<Point3> pairs;
  for (size_t i = 0; i < c.size(); ++i) {
    pairs.push_back(c[i]);
    pairs.push_back(c[(i + 1) % c.size()]);
  }
  return pairs;
}

class VeneerBuilderTest : public FamilyTest<RegisterBuildings> {
 protected:
  void Build(const std::vector<Point3>& pairs, const VeneerBuilder::Settings& settings) {
    part = std::make_unique<ModelPart>("Veneer", &model);
    builder = VeneerBuilder();
    builder.Build(pairs, *part, material, material, settings);
  }
  static VeneerBuilder::Settings Settings(int32_t capType) {
    VeneerBuilder::Settings s;
    s.veneerHeight = 36.0;
    s.thickness = 2.0;
    s.capType = capType;
    s.capHeight = 2.0f;
    s.capOverhang = 1.0f;
    return s;
  }
  Box3 Extent() const {
    Box3 box;
    for (const VeneerPolygon& poly : builder.polygons())
      for (const VeneerVertex& v : poly) box.AddPoint(ToPoint3(v.position));
    return box;
  }

  MaterialRef material =
      std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, B::kVeneerTag, -1, false));
  Model model{"veneer"};
  std::unique_ptr<ModelPart> part;
  VeneerBuilder builder;
};

// Every wall veneered: one closed run whose corners are shared, so nothing stands out past the
// outer line (the top returns, made longer at corners, are trimmed on the bisectors), and the
// top cap runs round as one closed loop without overhanging ends.
TEST_F(VeneerBuilderTest, ClosedRunSharesItsCorners) {
  Build(Square(), Settings(1));
  ASSERT_FALSE(builder.polygons().empty());
  ASSERT_FALSE(part->Meshes().empty());
  const Box3 box = Extent();
  EXPECT_NEAR(box.minX, -2.0f, 1e-3f);
  EXPECT_NEAR(box.maxX, 242.0f, 1e-3f);
  EXPECT_NEAR(box.minZ, -2.0f, 1e-3f);
  EXPECT_NEAR(box.maxZ, 242.0f, 1e-3f);
  EXPECT_NEAR(box.maxY, 34.0f, 1e-4f);  // the cap takes the last 2 inches
  EXPECT_NEAR(builder.height(), 34.0, 1e-9);
  ASSERT_EQ(builder.capSegments().size(), 8u);
  for (const Point3& p : builder.capSegments()) {
    EXPECT_NEAR(p.y, 36.0f, 1e-4f);
    EXPECT_LE(std::fabs(p.x - 120.0f), 122.02f);
    EXPECT_LE(std::fabs(p.z - 120.0f), 122.02f);
  }
  // No upright return at a corner: no polygon stands in a plane across a wall's end.
  for (const VeneerPolygon& poly : builder.polygons()) {
    bool allAtX0 = true;
    for (const VeneerVertex& v : poly) allAtX0 = allAtX0 && std::fabs(v.position.z) < 1e-6;
    EXPECT_FALSE(allAtX0 && std::fabs(poly[0].normal.z) > 0.99 && poly[0].position.x > -1.0);
  }
  // The cap strip goes into the part beside the veneer.
  EXPECT_GE(part->Meshes().size(), 2u);
}

// A single veneered wall: its open ends get upright returns (jambs) back to the wall, and the
// top cap reaches past both ends by the overhang.
TEST_F(VeneerBuilderTest, OpenEndsGetJambsAndTheCapOverhangs) {
  Build({{0, 0, 0}, {0, 0, 240}}, Settings(2));
  int jambs = 0;
  for (const VeneerPolygon& poly : builder.polygons()) {
    bool atStart = true, atEnd = true;
    for (const VeneerVertex& v : poly) {
      atStart = atStart && std::fabs(v.position.z) < 1e-6;
      atEnd = atEnd && std::fabs(v.position.z - 240.0) < 1e-6;
    }
    if ((atStart || atEnd) && poly.size() >= 3) ++jambs;
  }
  EXPECT_GE(jambs, 2);
  ASSERT_EQ(builder.capSegments().size(), 2u);
  const Point3 a = builder.capSegments()[0], b = builder.capSegments()[1];
  EXPECT_NEAR(std::fabs(a.z - b.z), 242.0f, 1e-3f);
  EXPECT_NEAR(a.x, -2.01f, 1e-3f);
}

// A window low on the wall: the face leaves its opening out, and the cut edges return to the
// wall like the veneer's open ends do.
TEST_F(VeneerBuilderTest, AWindowCutsTheFaceAndItsEdgesReturnToTheWall) {
  VeneerBuilder::Settings settings = Settings(0);
  settings.openings = {{{0, 0, 100}, {0, 0, 140}, 20, 60}};
  Build({{0, 0, 0}, {0, 0, 240}}, settings);
  int jambs = 0;
  for (const VeneerPolygon& poly : builder.polygons()) {
    DPoint3 centre{0, 0, 0};
    bool onFace = true, onJamb = true;
    for (const VeneerVertex& v : poly) {
      centre = centre + v.position * (1.0 / static_cast<double>(poly.size()));
      onFace = onFace && std::fabs(v.position.x + 2.0) < 1e-6;
      onJamb = onJamb && std::fabs(v.position.z - 100.0) < 1e-3;
    }
    if (onFace) {
      EXPECT_FALSE(centre.z > 100.0 && centre.z < 140.0 && centre.y > 20.0) << "a face over the opening";
    }
    if (onJamb && poly.size() >= 3) ++jambs;
  }
  EXPECT_GE(jambs, 1) << "the jamb of the opening";
}

// Cap type none: no cap and faces of the full veneer height; a veneer lower than its cap still
// gets faces half an inch high; a wall shorter than 0.01 builds nothing.
TEST_F(VeneerBuilderTest, CapRulesAndTinyInput) {
  Build(Square(), Settings(0));
  EXPECT_TRUE(builder.capSegments().empty());
  EXPECT_NEAR(Extent().maxY, 36.0f, 1e-4f);
  EXPECT_EQ(part->Meshes().size(), 1u);

  VeneerBuilder::Settings low = Settings(1);
  low.veneerHeight = 1.0;
  Build(Square(), low);
  EXPECT_NEAR(builder.height(), 0.5, 1e-9);
  EXPECT_NEAR(Extent().maxY, 0.5f, 1e-4f);

  Build({{0, 0, 0}, {0, 0, 0.005f}}, Settings(1));
  EXPECT_TRUE(builder.polygons().empty());
  EXPECT_TRUE(part->Meshes().empty());
}

// The rounded look: along the top edge the face's normals turn towards the 45-degree normal
// within 0.65 inch of the edge, and stay flat below.
TEST_F(VeneerBuilderTest, TopEdgeIsRounded) {
  Build({{0, 0, 0}, {0, 0, 240}}, Settings(0));
  bool rounded = false, flat = false;
  for (const VeneerPolygon& poly : builder.polygons()) {
    for (const VeneerVertex& v : poly) {
      if (std::fabs(v.position.x + 2.0) > 1e-3 || std::fabs(v.normal.z) > 1e-3) continue;
      if (std::fabs(v.position.y - 36.0) < 1e-4) rounded |= v.normal.y > 0.6 && v.normal.x < -0.6;
      if (v.position.y < 35.0) flat |= std::fabs(v.normal.x + 1.0) < 1e-4;
    }
  }
  EXPECT_TRUE(rounded);
  EXPECT_TRUE(flat);
}

// The house: no veneered wall leaves no "Veneer" part; marked walls with veneer on get one with
// meshes; walls an inch high or lower keep the part without meshes.
TEST_F(VeneerBuilderTest, TheHouseKeepsItsVeneerPart) {
  auto* house = dynamic_cast<Building*>(table.CreateObject(B::TypeId));
  ASSERT_NE(house, nullptr);
  house->SetFromPoints({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
  house->Update();
  ModelPart* root = house->model().Root();
  EXPECT_EQ(root->FindByName("Veneer"), nullptr);
  house->addVeneer = true;
  house->Update();
  ModelPart* veneer = house->model().Root()->FindByName("Veneer");
  ASSERT_NE(veneer, nullptr);
  EXPECT_GT(veneer->CountTriangles(), 0);
  house->wallHeight = 1.0f;
  house->Update();
  veneer = house->model().Root()->FindByName("Veneer");
  ASSERT_NE(veneer, nullptr);
  EXPECT_EQ(veneer->CountTriangles(), 0);
}

}  // namespace
}  // namespace caldrix::test
