/*
 * Runs the scene's model helpers on small hand-made inputs: placeholder meshes, the gathering of
 * detail meshes, the filter on material types, the choice of passes that draw annotations, and the
 * lookup of the point editing toggle. Tests that need a scene share a fixture that adds one flat
 * terrain at height 20, so expected heights can be worked out by hand. The annotation test takes
 * plain values and needs no fixture. Tables of named cases print the name of the row that failed.
 */
#include "scene/modelutilities.h"

#include <gtest/gtest.h>

#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "mesh/testmaterial.h"
#include "objects/prop.h"
#include "scenefixture.h"

namespace caldrix {
namespace {

using test::MakeBox;

// A flat terrain at `level` that rays meet from above and from below.
class LevelTerrain : public test::FakeTerrain {
 public:
  using FakeTerrain::FakeTerrain;
  // Solves start.y + t * direction.y = level for t, so t counts lengths of the direction vector.
  // From y 70 with direction y -1 and level 20, t is 50. A level ray has no single crossing and
  // would divide by zero, so it leaves first.
  void PickTile(PickRecord& pick, int32_t x, int32_t z) override {
    if (pick.direction.y == 0.0f) return;
    const float t = (level - pick.start.y) / pick.direction.y;
    const Point3 p = pick.start + pick.direction * t;
    // A negative t puts the plane behind the start. Both borders of the tile count as inside, so a
    // hit on a shared edge is found from either tile and no gap opens between them.
    if (t >= 0 && p.x >= x * tileSize && p.x <= (x + 1) * tileSize && p.z >= z * tileSize &&
        p.z <= (z + 1) * tileSize) {
      pick.AddHit(this, p, {0, 1, 0}, t);
    }
  }
  float level = 0.0f;
};

class ModelUtilitiesTest : public test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The fixture owns the terrain and the scene gets a raw pointer, which is why TearDown takes
    // it out again. The level is set before the terrain joins the scene and the grid is built
    // after that.
    terrain = std::make_unique<LevelTerrain>(table.AllocHandle());
    terrain->level = 20.0f;
    scene->AddObject(terrain.get());
    terrain->ClearDirtyBits(~0u);
    scene->BuildGrid();
  }
  void TearDown() override {
    scene->RemoveObject(terrain.get());
    SceneTest::TearDown();
  }

  test::ScopedTestMaterials materials;
  std::unique_ptr<LevelTerrain> terrain;
};

TEST_F(ModelUtilitiesTest, PlaceholderBoxesStandOnWhatIsUnderThem) {
  const auto red = test::MakeMaterial("red", 8);
  struct Case {
    const char* name;
    Point3 position;
    float base;
  };
  // The box is 12 on a side and centred on x and z: 100 gives 94 to 106. Its base is the given
  // height or the surface, whichever is higher in these rows, so the tops are 82, 32 and 32.
  const Case cases[] = {
      {"50 above the ground: on its own height", {100, 70, 100}, 70},
      {"below the ground: on the surface found from below", {100, 5, 100}, 20},
      {"on the ground", {100, 20, 100}, 20},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Mesh> box = BuildPlaceholderBoxMesh(*scene, c.position, red);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_FLOAT_EQ(box->Bounds().minY, c.base) << c.name;
    EXPECT_FLOAT_EQ(box->Bounds().maxY, c.base + 12) << c.name;
    EXPECT_FLOAT_EQ(box->Bounds().minX, 94) << c.name;
    EXPECT_FLOAT_EQ(box->Bounds().maxZ, 106) << c.name;
    // Six faces of two triangles with three indices make 36, so the bottom face is there too.
    EXPECT_EQ(box->IndexCount(), 36) << c.name << ": six closed faces";
    EXPECT_EQ(box->GetMaterial(), red);
  }

  std::unique_ptr<Mesh> triangle = BuildPlaceholderTriangleMesh(red);
  ASSERT_NE(triangle, nullptr);
  const MeshGeometry& g = triangle->Geometry();
  ASSERT_EQ(g.vertices.size(), 3u);
  EXPECT_EQ(g.vertices[1].position, (Point3{1, 1, 0}));
  EXPECT_EQ(g.vertices[2].normal, (Point3{0, 1, 0}));
  EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(ModelUtilitiesTest, DetailItemsAreTheDetailMeshesInTheWorld) {
  const std::vector<MeshVertex> quad = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                                        {{0, 0, 1}, {0, 1, 0}, 0, 1},
                                        {{1, 0, 1}, {0, 1, 0}, 1, 1},
                                        {{1, 0, 0}, {0, 1, 0}, 1, 0}};
  // Two triangles share the diagonal from corner 0 to corner 2, so four vertices give six indices.
  std::unique_ptr<Mesh> detail =
      Mesh::Create(test::MakeMaterial("detail", kDetailMaterialType), {0, 1, 2, 0, 2, 3}, quad);
  std::unique_ptr<Mesh> opaque = Mesh::Create(test::MakeMaterial("opaque", 8), {0, 1, 2}, quad);
  Matrix raised;
  raised.TranslateXYZ(0, 5, 0);
  std::vector<std::unique_ptr<MeshMaskRecord>> items;
  items.push_back(nullptr);  // items already listed stay
  // Of the three entries the detail mesh alone is added: the opaque one has another material type
  // and the null one is skipped. With the null item already in the list the size becomes 2. The
  // quad lies at y 0, so a lower bound of 5 shows that the matrix was applied.
  CollectDetailItems({{detail.get(), raised}, {opaque.get(), raised}, {nullptr, raised}}, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]->bounds.minY, 5);
  EXPECT_EQ(items[1]->indices.size(), 6u);

  for (int32_t type : {8, 9, 10, 11, 12, 14, 15, 23, 102, 125, 126, 127})
    EXPECT_TRUE(KeepsMaterialTypeInMergedModel(type)) << type;
  // Apart from 0, these values lie right beside accepted ones, such as 7 below 8, 13 between 12
  // and 14, and 128 above 127, so a range drawn too wide fails here.
  for (int32_t type : {0, 7, 13, 16, 24, 101, 128}) {
    EXPECT_FALSE(KeepsMaterialTypeInMergedModel(type)) << type;
  }
}

TEST(ModelUtilitiesPassTest, AnnotationsAreDrawnWhereTheirPassAsks) {
  struct Case {
    const char* name;
    AnnotationPass pass;
    bool force;
    bool draws;
  };
  // By the row names, the pass values are view, mode, walkthrough, printing and detail. Mode 2 in
  // perspective draws unforced when printing with detail, and force turns each refused perspective
  // row into a drawn one.
  const Case cases[] = {
      {"plan", {0, 1, false, false, true}, false, true},
      {"plan with a high mode bit", {0, 0x1000000, false, false, true}, false, false},
      {"perspective, main mode", {2, 1, false, false, true}, false, true},
      {"walkthrough", {2, 1, true, false, true}, false, false},
      {"walkthrough, forced", {2, 1, true, false, true}, true, true},
      {"mode 0x200", {2, 0x200, false, false, true}, false, false},
      {"mode 0x200, forced", {2, 0x200, false, false, true}, true, true},
      {"printing with detail", {2, 2, false, true, true}, false, true},
      {"printing without detail", {2, 2, false, true, false}, false, false},
      {"printing without detail, forced", {2, 2, false, true, false}, true, true},
      {"mode 2, not printing", {2, 2, false, false, true}, true, false},
      {"another mode", {2, 4, false, false, true}, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShouldDrawAnnotation(c.pass, c.force), c.draws) << c.name;
}

// An object whose properties a test sets.
class PropsObject : public test::SceneTestObject {
 public:
  using SceneTestObject::SceneTestObject;
  // Assigning replaces whatever the caller's list held instead of adding to it.
  void GetProps(std::vector<Prop>& out) override { out = props; }
  std::vector<Prop> props;
};

TEST_F(ModelUtilitiesTest, PointEditingAppliesWhenThePanelOffersItsToggle) {
  PropsObject toggle(table.AllocHandle());
  // The title comes before the toggle, so the search has to look past the first property. The
  // label is in capitals with a non-ASCII letter and must still match.
  toggle.props = {Prop::MakeSimple(1, Prop::kTitle, "Plot"),
                  Prop::MakeSimple(2, Prop::kToggle, "EDITACE BODŮ")};
  PropsObject button(table.AllocHandle());
  button.props = {Prop::MakeSimple(2, Prop::kButton, "Editace bodů")};
  const std::vector<Object*> selection = {&toggle};
  EXPECT_TRUE(SelectionHasEditPointsToggle(selection, {&toggle, &button}));
  // The same two objects in the other order give the opposite answer: a button with the same label
  // comes first, and the toggle behind it does not count.
  EXPECT_FALSE(SelectionHasEditPointsToggle(selection, {&button, &toggle}));
  EXPECT_FALSE(SelectionHasEditPointsToggle({}, {&toggle}));
  EXPECT_FALSE(SelectionHasEditPointsToggle(selection, {}));
}

}  // namespace
}  // namespace caldrix
