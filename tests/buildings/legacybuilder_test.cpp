#include "buildings/legacybuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"

namespace caldrix::test {
namespace {

using B = Building;

class LegacyBuilderTest : public FamilyTest<RegisterBuildings> {
 protected:
  // A house built the old way from `corners`, with `styles` for its walls (0 hip, 1 gable).
  Building* OldHouse(const std::vector<Point3>& corners, const std::vector<float>& styles = {}) {
    auto* house = dynamic_cast<Building*>(table.CreateObject(B::TypeId));
    EXPECT_NE(house, nullptr);
    if (!house) return nullptr;
    house->SetFromPoints(corners);
    house->useLegacy = true;
    for (size_t i = 0; i < styles.size(); ++i)
      house->outline.curves[0]->points[i].data[B::kRoofStyleSlot] = styles[i];
    return house;
  }
  static std::vector<Point3> Rect(float w, float d) {
    return {{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}};
  }
  static ModelPart* Part(Building& house, const char* name) {
    return house.model().Root() ? house.model().Root()->FindByName(name) : nullptr;
  }
  // The world bounds of a part's meshes.
  static Box3 Bounds(Building& house, const char* name) {
    Box3 box;
    house.model().RefreshTransforms();
    if (ModelPart* part = Part(house, name)) part->ExtendBounds(box);
    return box;
  }
  static int Triangles(Building& house, const char* name) {
    ModelPart* part = Part(house, name);
    return part ? part->CountTriangles() : 0;
  }
};

// A hip roof over a rectangle: four faces closing at the ridge, pushed 12 inches out square to
// every wall, their underside a fascia width below; with no overhang the faces end on the walls.
TEST_F(LegacyBuilderTest, OverhangLiesSquareToTheWalls) {
  Building* house = OldHouse(Rect(240, 360));
  ASSERT_NE(house, nullptr);
  house->roofOverhang = 12.0f;
  house->Update();
  ASSERT_FALSE(house->invalidShape);
  ASSERT_NE(Part(*house, "Floor"), nullptr);
  const Box3 roof = Bounds(*house, "Roof");
  EXPECT_NEAR(roof.minX, -12.0f, 1e-3f);
  EXPECT_NEAR(roof.maxX, 252.0f, 1e-3f);
  EXPECT_NEAR(roof.minZ, -12.0f, 1e-3f);
  EXPECT_NEAR(roof.maxZ, 372.0f, 1e-3f);
  const float pitch = house->roofPitch * 3.14159265f / 180.0f;
  const float eave = house->GetWallTopHeight() + house->fasciaWidth - 12.0f * std::tan(pitch);
  EXPECT_NEAR(roof.minY, eave, 1e-2f);
  EXPECT_NEAR(roof.maxY, house->GetWallTopHeight() + house->fasciaWidth + 120.0f * std::tan(pitch),
              1e-2f);

  house->roofOverhang = 0.0f;
  house->Update();
  const Box3 flush = Bounds(*house, "Roof");
  EXPECT_NEAR(flush.minX, 0.0f, 1e-3f);
  EXPECT_NEAR(flush.maxZ, 360.0f, 1e-3f);
}

// Below one degree the roof is flat at the wall top, and walls stand at least an inch high.
TEST_F(LegacyBuilderTest, LowPitchBuildsAFlatRoof) {
  Building* house = OldHouse(Rect(240, 240));
  ASSERT_NE(house, nullptr);
  house->roofPitch = 0.5f;
  house->wallHeight = 0.0f;
  house->Update();
  ASSERT_FALSE(house->invalidShape);
  const Box3 roof = Bounds(*house, "Roof");
  EXPECT_FLOAT_EQ(roof.minY, house->baseHeight + 1.0f);
  EXPECT_FLOAT_EQ(roof.maxY, house->baseHeight + 1.0f);
  EXPECT_EQ(Triangles(*house, "Roof"), 2);
  EXPECT_FLOAT_EQ(Bounds(*house, "Walls").maxY, house->baseHeight + 1.0f);
}

// Gables: every wall marked gable still closes a roof (the first wall keeps the pitch); one
// gable end stands in the walls' part, raised to the wall top.
TEST_F(LegacyBuilderTest, GablesAndAllGables) {
  Building* all = OldHouse(Rect(240, 360), {1, 1, 1, 1});
  ASSERT_NE(all, nullptr);
  all->Update();
  EXPECT_FALSE(all->invalidShape);
  EXPECT_GT(Triangles(*all, "Roof"), 0);

  Building* house = OldHouse(Rect(240, 360), {1, 0, 0, 0});
  house->roofOverhang = 0.0f;
  house->Update();
  ASSERT_FALSE(house->invalidShape);
  std::vector<SkeletonRoofFace> faces;
  std::vector<Point3> points = house->GetOutlinePoints(0.0f);
  std::vector<float> slopes(4, 35.0f * 3.14159265f / 180.0f);
  slopes[0] = kLegacyGableSlope;
  ASSERT_TRUE(BuildSkeletonRoof(faces, points, slopes));
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(faces[0].gableId, 1);
  int rakes = 0;
  for (const SkeletonRoofFace& face : faces) {
    EXPECT_EQ(face.points.size(), face.overhang.size() + (face.gableId ? face.points.size() : 0));
    if (face.gableId != 0) continue;
    EXPECT_GT(face.normal.y, 0.0f);
    for (int32_t g : face.vertexGables) rakes += g == 1 ? 1 : 0;
  }
  // The two roof faces beside the gable each have one rake along it.
  EXPECT_EQ(rakes, 2);
  // The gable is nearly upright and faces out of the house over its wall.
  const Point3 out = faces[0].normal;
  EXPECT_LT(std::fabs(out.y), 0.05f);
  const Point3 a = faces[0].points[0], b = faces[0].points[1];
  const Point3 mid{(a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f};
  EXPECT_GT((mid.x - 120.0f) * out.x + (mid.z - 180.0f) * out.z, 0.0f);
}

// Two corners 1.5 inches apart merge before anything is built: four walls, not five.
TEST_F(LegacyBuilderTest, NearCornersMerge) {
  Building* house = OldHouse({{0, 0, 0}, {240, 0, 0}, {241.5f, 0, 0}, {240, 0, 240}, {0, 0, 240}});
  ASSERT_NE(house, nullptr);
  house->Update();
  ASSERT_FALSE(house->invalidShape);
  ModelPart* walls = Part(*house, "Walls");
  ASSERT_NE(walls, nullptr);
  ASSERT_FALSE(walls->Meshes().empty());
  EXPECT_EQ(walls->Meshes().front()->IndexCount(), 8 * 3);
}

// Bad outlines: fewer than three corners after merging build nothing; a skeleton without faces
// refuses the roof.
TEST_F(LegacyBuilderTest, BadOutlines) {
  Building* house = OldHouse({{0, 0, 0}, {240, 0, 0}, {241, 0, 1}});
  ASSERT_NE(house, nullptr);
  house->Update();
  EXPECT_TRUE(house->invalidShape);
  EXPECT_EQ(Part(*house, "Walls"), nullptr);

  std::vector<SkeletonRoofFace> faces;
  EXPECT_FALSE(BuildSkeletonRoof(faces, {{0, 0, 0}, {10, 0, 0}}, {0.6f, 0.6f}));
  EXPECT_FALSE(BuildSkeletonRoof(faces, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0.6f, 0.6f, 0.6f}));
  EXPECT_TRUE(faces.empty());
}

}  // namespace
}  // namespace caldrix::test
