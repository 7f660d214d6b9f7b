/*
 * Checks the custom model, a solid that holds arbitrary meshes and can turn them into editable
 * points and triangles. World meshes go in through TakeWorldMeshes and Place; BuildEditMesh
 * derives the editable form, edits change that form, and Update rebuilds the meshes that are
 * shown, measured and saved. Sub-object ids carry the kind of element in their upper bits, and the
 * edit mode decides how picks and edits apply. The later tests compare a text dump of the editable
 * mesh before an edit and after its undo, so a rounding difference in a dumped value fails them.
 */
#include "solids/custommodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "materials/material.h"
#include "materials/objectpictures.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "outline/shapesubobjectinfo.h"
#include "render/textures/texture.h"
#include "solids/boxobj.h"
#include "solids/custommodelcommands.h"
#include "solids/solidsfixture.h"
#include "ui/smoothnessdlg.h"

namespace caldrix::test {
namespace {

// A closed block over the world box `box`, as one mesh.
MeshList BlockMeshes(const Box3& box, MaterialRef material = std::make_shared<Material>()) {
  MeshBuilder builder(true);
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  MeshList meshes;
  // The default material is made anew at each call, so two blocks built without naming one have
  // separate material objects. A caller that wants two blocks to share a look passes the same
  // reference twice.
  builder.EmitMesh(meshes, std::move(material), true);
  return meshes;
}

Box3 MakeBox(Point3 a, Point3 b) {
  // The box starts empty and grows by the two points, so the corners may be given in either order.
  Box3 box;
  box.AddPoint(a);
  box.AddPoint(b);
  return box;
}

// The design file's UTF-16 text as plain ASCII.
std::string Narrow(const std::string& utf16) {
  std::string out;
  for (char c : utf16) {
    // Dropping the zero bytes is enough for ASCII, where the second byte of a UTF-16 unit is zero.
    // Other characters would leave both of their bytes behind.
    if (c != '\0') out.push_back(c);
  }
  return out;
}

class CustomModelTest : public SolidsTest {
 protected:
  void SetUp() override {
    SolidsTest::SetUp();
    RegisterMaterials();
  }
  void TearDown() override {
    UnregisterMaterials();
    SolidsTest::TearDown();
  }
  // A custom model holding the block `box` where it stands in the world.
  CustomModel* Block(const Box3& box) {
    auto* model = Make<CustomModel>();
    // TakeWorldMeshes returns the bottom centre of the meshes, and Place puts the model there with
    // the height passed separately as its elevation. For a block from {100, 10, -40} to {220, 70,
    // 20} the base is {160, 10, -10}, which becomes Pos {160, 0, -10} with an elevation of 10.
    const Point3 base = model->TakeWorldMeshes(BlockMeshes(box));
    model->Place(base, base.y);
    model->Update();
    return model;
  }
};

TEST_F(CustomModelTest, KeepsTheMeshesWhereTheyStoodAboutTheirBottomCentre) {
  const Box3 world = MakeBox({100, 10, -40}, {220, 70, 20});
  CustomModel* model = Block(world);
  EXPECT_EQ(model->Pos, (Point3{160, 0, -10}));
  EXPECT_FLOAT_EQ(model->Elevation, 10.0f);
  // The model turns about the middle of its own height: the block is 60 high, so the origin is 30
  // above its bottom. The elevation of 10 does not enter into it.
  EXPECT_EQ(model->RotOrigin, (Point3{0, 30, 0}));
  EXPECT_EQ(model->Scale, (Point3{100, 100, 100}));
  const Box3 placed = model->GetBox3();
  EXPECT_NEAR(placed.minX, 100, 1e-3);
  EXPECT_NEAR(placed.maxX, 220, 1e-3);
  EXPECT_NEAR(placed.minY, 10, 1e-3);
  EXPECT_NEAR(placed.maxY, 70, 1e-3);
  EXPECT_NEAR(placed.minZ, -40, 1e-3);
  EXPECT_NEAR(placed.maxZ, 20, 1e-3);
  EXPECT_FLOAT_EQ(model->restElevation, 0.0f);
  EXPECT_EQ(model->CountTriangles(), 12);
  const SolidMeshStats stats = MeasureSolid(model->model());
  EXPECT_EQ(stats.openEdges, 0);
  EXPECT_NEAR(stats.volume, 120.0 * 60.0 * 60.0, 1e-2);
}

TEST_F(CustomModelTest, SavesAndReadsBackToTheByte) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {48, 30, 96}));
  model->Angles = {0, 30, 0};
  model->Scale = {150, 150, 150};
  model->Update();
  const std::string saved = Saved(*model);
  // The saved text is UTF-16 and has to be narrowed before an ASCII key can be found in it. The
  // key shows that the mesh bytes were written along with the properties.
  EXPECT_NE(Narrow(saved).find("NumBytes="), std::string::npos);

  auto* copy = Make<CustomModel>();
  LoadFrom(*copy, saved);
  copy->Update();
  EXPECT_EQ(copy->Pos, model->Pos);
  EXPECT_EQ(copy->Angles, model->Angles);
  EXPECT_EQ(copy->Scale, model->Scale);
  EXPECT_EQ(copy->CountTriangles(), 12);
  EXPECT_EQ(Saved(*copy), saved);
  const Box3 a = model->GetBox3();
  const Box3 b = copy->GetBox3();
  EXPECT_NEAR(a.minX, b.minX, 1e-3);
  EXPECT_NEAR(a.maxY, b.maxY, 1e-3);
  EXPECT_NEAR(a.maxZ, b.maxZ, 1e-3);
}

TEST_F(CustomModelTest, ADesignWithoutTheModelBytesKeepsThePlaceAndTheDefaults) {
  auto* model = Make<CustomModel>();
  // The lines hold no mesh bytes and no scale. Position, angles, elevation and the mirror bits
  // must be read all the same, and both Update and saving must cope with a model that has no
  // meshes.
  LoadLines(*model, {"Pos=12,0,-8", "Angles=0,90,0", "Elevation=4", "Mirror=4"});
  EXPECT_EQ(model->Pos, (Point3{12, 0, -8}));
  EXPECT_EQ(model->Angles, (Point3{0, 90, 0}));
  EXPECT_EQ(model->Scale, (Point3{100, 100, 100}));
  EXPECT_TRUE(model->ScaleEvenly);
  EXPECT_FLOAT_EQ(model->Elevation, 4.0f);
  EXPECT_EQ(model->Mirror, 4u);
  model->Update();
  const std::string saved = Saved(*model);
  EXPECT_NE(Narrow(saved).find("Pos=12,0,-8"), std::string::npos);
}

// A design file whose scale lies outside the rows' limits (damaged, or written by hand) gives
// a model within them, not one collapsed to nothing or blown past the design.
TEST_F(CustomModelTest, AFilesScaleIsKeptWithinTheRowsLimits) {
  CustomModel* block = Block(MakeBox({0, 0, 0}, {48, 30, 96}));
  const std::string saved = Saved(*block);
  // The design file's UTF-16 text of an ASCII key line.
  auto wide = [](const std::string& ascii) {
    std::string out;
    // Adds the low byte and then the zero byte of each character. The pair is given as a list
    // because the literal "\0" would be taken as an empty string and add nothing.
    for (char c : ascii) out += {c, '\0'};
    return out;
  };
  const size_t key = saved.find(wide("Scale=100,100,100"));
  ASSERT_NE(key, std::string::npos);
  struct Case {
    const char* value;
    Point3 scale;
  } const cases[] = {
      {"0,1000000000,250", {0.1f, 500, 250}},
      {"-40,0.05,500.5", {0.1f, 0.1f, 500}},
      {"0.1,500,100", {0.1f, 500, 100}},
  };
  for (const Case& c : cases) {
    // Each case edits a fresh copy of the saved text, so the offset of the key found above stays
    // valid although the new values differ in length.
    std::string text = saved;
    text.replace(key, wide("Scale=100,100,100").size(), wide(std::string("Scale=") + c.value));
    auto* model = Make<CustomModel>();
    LoadFrom(*model, text);
    model->Update();
    EXPECT_EQ(model->Scale, c.scale) << c.value;
    const Box3 box = model->GetBox3();
    // The bounds must follow the clamped scale and not the one in the text. In the first case 48
    // shrinks to 0.048, 30 grows to 150 and 96 to 240.
    EXPECT_NEAR(box.maxX - box.minX, 48 * c.scale.x / 100, 1e-3) << c.value;
    EXPECT_NEAR(box.maxY - box.minY, 30 * c.scale.y / 100, 1e-3) << c.value;
    EXPECT_NEAR(box.maxZ - box.minZ, 96 * c.scale.z / 100, 1e-2) << c.value;
  }
}

TEST_F(CustomModelTest, ScaleRowsFollowTheEvenFlagWithinTheirLimitsAndUndoExactly) {
  struct Case {
    bool evenly;
    int32_t row;
    const char* value;
    Point3 scale;
  } cases[] = {
      {true, CustomModel::kScaleYRow, "200", {200, 200, 200}},
      {false, CustomModel::kScaleYRow, "200", {100, 200, 100}},
      {false, CustomModel::kScaleZRow, "0.01", {100, 100, 0.1f}},
      {false, CustomModel::kScaleXRow, "9000", {500, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CustomModel* model = Block(MakeBox({0, 0, 0}, {10, 10, 10}));
    model->ScaleEvenly = c.evenly;
    std::string before;
    PropExtra undo;
    // The text and the undo record are taken before the change and handed back together. With even
    // scaling one row changes three axes, and the undo must return them all to 100. Without it
    // 0.01 stops at 0.1 and 9000 at 500, on the axis of the row alone.
    model->GetProp(c.row, before, &undo);
    model->SetProp(c.row, c.value, nullptr);
    EXPECT_EQ(model->Scale, c.scale);
    model->SetProp(c.row, before, &undo);
    EXPECT_EQ(model->Scale, (Point3{100, 100, 100}));
  }
}

TEST_F(CustomModelTest, TurningTheEvenFlagOnTakesTheXScale) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {10, 10, 10}));
  model->ScaleEvenly = false;
  model->Scale = {50, 80, 120};
  // Switching the flag on replaces the y of 80 and the z of 120 by the x of 50 at once, without an
  // Update.
  model->SetProp(CustomModel::kScaleEvenlyRow, "1", nullptr);
  EXPECT_TRUE(model->ScaleEvenly);
  EXPECT_EQ(model->Scale, (Point3{50, 50, 50}));
}

TEST_F(CustomModelTest, TransformToolsScaleEvenlyWithinLimitsAndLandOnTheGround) {
  CustomModel* model = Block(MakeBox({-5, 0, -5}, {5, 20, 5}));
  // A model scales evenly with these tools: the amount 1.0 decides, and 100 x (1 + 1.0) gives 200
  // on the three axes. The next call passes the starting scale of 100 again, so an amount of 9
  // asks for 1000 and is stopped at 500.
  model->ScaleAbout(Matrix::Identity, model->GetScalePivot(), model->GetCenter(), {100, 100, 100},
                    {0.5f, 1.0f, -0.5f});
  EXPECT_EQ(model->Scale, (Point3{200, 200, 200}));
  model->ScaleAbout(Matrix::Identity, model->GetScalePivot(), model->GetCenter(), {100, 100, 100},
                    {9.0f, 9.0f, 9.0f});
  EXPECT_EQ(model->Scale, (Point3{500, 500, 500}));

  // A vertical drag ending near the resting height snaps onto it; the height is clamped.
  model->Scale = {100, 100, 100};
  model->Update();
  // Both drags are vertical, but the first has snapping on and the second off. A drag of 1.5 falls
  // back onto the resting height; one of 9000 is cut off at the highest elevation.
  model->TranslateFrom(Matrix::Identity, model->GetPivot(), {0, 1.5f, 0}, true, true);
  EXPECT_FLOAT_EQ(model->Elevation, model->restElevation);
  model->TranslateFrom(Matrix::Identity, model->GetPivot(), {0, 9000, 0}, true, false);
  EXPECT_FLOAT_EQ(model->Elevation, CustomModel::kMaxElevation);

  // An angle of 3.5 radians is about 200 degrees, more than a half turn, so the heading has to
  // wrap to stay in its range.
  model->RotateAbout(Matrix::Identity, model->GetRotatePivot(), model->GetCenter(), 0.0f, -3.5f);
  EXPECT_GE(model->Angles.y, -180.0f);
  EXPECT_LT(model->Angles.y, 180.0f);
}

TEST_F(CustomModelTest, ListsItsRowsWithTheSizeAndTriangleCount) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {36, 12, 24}));
  std::vector<Prop> props;
  model->GetProps(props);
  std::vector<int32_t> ids;
  for (const Prop& prop : props) ids.push_back(prop.id);
  // The ids are compared as one ordered list, 11 to 54 without a gap. A row that is added, dropped
  // or moved has to be changed here as well.
  EXPECT_EQ(ids, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                       26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                       41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}));
  EXPECT_EQ(props[static_cast<size_t>(FindPropIndex(props, CustomModel::kTrianglesInfoRow))].value,
            "12");
  EXPECT_EQ(std::string(table.CreateObject(CustomModel::TypeId)->GetTypeName()), "CustomModel");
}

TEST_F(CustomModelTest, TheEditableMeshSharesCornersAndRebuildsTheSameSolid) {
  CustomModel* model = Block(MakeBox({10, 0, 10}, {46, 12, 34}));
  const Box3 before = model->GetBox3();
  std::vector<Prop> props;
  // Listing the rows also builds the editable mesh: no BuildEditMesh call comes before the counts
  // below. Corners at the same place become one point, which leaves 8 for the block.
  model->GetProps(props);
  EXPECT_EQ(model->points().size(), 8u);
  EXPECT_EQ(model->tris().size(), 12u);
  // This Update builds the meshes back from the points and triangles. The result must match the
  // block that went in, with the volume 36 x 12 x 24 = 10368, gathered in one mesh under the root.
  model->Update();
  EXPECT_EQ(model->model().Root()->name, "CustomModel");
  EXPECT_EQ(model->model().Root()->Meshes().size(), 1u);
  EXPECT_EQ(model->CountTriangles(), 12);
  EXPECT_NEAR(MeasureSolid(model->model()).volume, 36.0 * 12 * 24, 1e-2);
  const Box3 after = model->GetBox3();
  EXPECT_NEAR(after.minX, before.minX, 1e-3);
  EXPECT_NEAR(after.maxZ, before.maxZ, 1e-3);
  // The rebuilt meshes are what the design keeps.
  auto* copy = Make<CustomModel>();
  LoadFrom(*copy, Saved(*model));
  copy->Update();
  EXPECT_EQ(copy->CountTriangles(), 12);
}

TEST_F(CustomModelTest, TrianglesSplitIntoMeshesOnlyByTheirMaterialValues) {
  struct Case {
    const char* what;
    void (*change)(CustomModelTri&);
    size_t meshes;
  } cases[] = {
      {"mapping", [](CustomModelTri& t) { t.mapWidth = 5; }, 1},
      {"selected", [](CustomModelTri& t) { t.flags |= CustomModelTri::kSelected; }, 1},
      {"own mapping", [](CustomModelTri& t) { t.flags |= CustomModelTri::kOwnMapping; }, 1},
      {"metallic by 1e-6", [](CustomModelTri& t) { t.metallic += 0.000001f; }, 1},
      {"metallic by 0.01", [](CustomModelTri& t) { t.metallic += 0.01f; }, 2},
      {"both sides", [](CustomModelTri& t) { t.flags |= CustomModelTri::kBothSides; }, 2},
      {"matte", [](CustomModelTri& t) { t.renderGroup = 15; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomModel* model = Block(MakeBox({0, 0, 0}, {10, 10, 10}));
    model->BuildEditMesh();
    // One triangle of twelve is changed. A difference in mapping, selection or a rounding-sized
    // value leaves a single mesh; a real difference in material puts that triangle in a mesh of
    // its own, and the total is still 12.
    c.change(model->tris()[0]);
    model->Update();
    EXPECT_EQ(model->model().Root()->Meshes().size(), c.meshes);
    EXPECT_EQ(model->CountTriangles(), 12);
  }
}

TEST_F(CustomModelTest, ShaderAndTransparencyChooseTheRenderGroup) {
  struct Case {
    const char* shader;
    float transparency;
    int32_t group;
  } cases[] = {{"0", 10, 125}, {"0", 5, 8}, {"1", 0, 15}, {"3", 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shader << " " << c.transparency);
    CustomModel* model = Block(MakeBox({0, 0, 0}, {10, 10, 10}));
    model->BuildEditMesh();
    // The group depends on both rows. With shader 0, a transparency of 10 gives 125 while 5 still
    // gives 8, and shader 1 gives 15. The rows set the values on the whole model, so it stays in
    // one mesh.
    model->SetProp(CustomModel::kShaderRow, c.shader, nullptr);
    model->SetProp(CustomModel::kTransparencyRow, std::to_string(c.transparency), nullptr);
    model->Update();
    ASSERT_EQ(model->model().Root()->Meshes().size(), 1u);
    EXPECT_EQ(model->model().Root()->Meshes()[0]->GetMaterial()->shader, c.group);
    std::string shown;
    model->GetProp(CustomModel::kShaderRow, shown, nullptr);
    // The row is read back from what the triangles hold, so a shader of 3, which ends in group 8,
    // is shown as 0.
    EXPECT_EQ(shown, c.group == 15 ? "1" : "0");
  }
}

TEST_F(CustomModelTest, MirrorBitsLiveInThePointsAndClearingThemRestoresThem) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->BuildEditMesh();
  std::vector<Point3> original;
  for (const CustomModelPoint& p : model->points()) original.push_back(p.position);
  model->SetProp(CustomModel::kMirrorRow, "1", nullptr);
  // Going from 1 to 5 must reflect along the one axis whose bit has changed. Applying both bits to
  // the stored points again would undo the first reflection.
  model->SetProp(CustomModel::kMirrorRow, "5", nullptr);
  EXPECT_EQ(model->Mirror, 5u);
  for (size_t i = 0; i < original.size(); ++i) {
    const Point3 p = model->points()[i].position;
    EXPECT_EQ(p, (Point3{-original[i].x, original[i].y, -original[i].z}));
  }
  model->SetProp(CustomModel::kMirrorRow, "0", nullptr);
  // Negating a float loses nothing, so after the bits are cleared the points must equal the
  // originals without a tolerance.
  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(model->points()[i].position, original[i]);
  model->Update();
  EXPECT_NEAR(MeasureSolid(model->model()).volume, 36.0 * 12 * 24, 1e-2);
}

TEST_F(CustomModelTest, OwnMappingTilesEveryFaceAndUndoesToTheBit) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {72, 36, 36}));
  model->BuildEditMesh();
  // A copy, because the rows change the triangles in place; it is what the undo at the end is
  // compared with.
  const std::vector<CustomModelTri> before = model->tris();
  std::string old;
  PropExtra undo;
  model->GetProp(CustomModel::kOwnMappingRow, old, &undo);
  model->SetProp(CustomModel::kOwnMappingRow, "1", nullptr);
  // One tile per 36 units: the 72-long faces span two tiles, the others one.
  float widest = 0;
  for (const CustomModelTri& tri : model->tris()) {
    ASSERT_TRUE(tri.flags & CustomModelTri::kOwnMapping);
    for (int axis = 0; axis < 2; ++axis) {
      // Each triangle is half of a rectangular face and reaches across it in both directions, so
      // its span in u or v is that of the face. A side of 72 gives 72 / 36 = 2 tiles and one of 36
      // gives 1.
      const float a = std::min({tri.uv[0][axis], tri.uv[1][axis], tri.uv[2][axis]});
      const float b = std::max({tri.uv[0][axis], tri.uv[1][axis], tri.uv[2][axis]});
      widest = std::max(widest, b - a);
      EXPECT_GT(b - a, 0.99f);
    }
  }
  EXPECT_NEAR(widest, 2.0f, 1e-4);

  // A whole-tile offset moves every coordinate by exactly one.
  const std::vector<CustomModelTri> mapped = model->tris();
  model->SetProp(CustomModel::kMapOffsetXRow, "100", nullptr);
  for (size_t i = 0; i < mapped.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      // The offset is a percentage of a tile, so 100 shifts u by 1 and leaves v alone. The
      // absolute value leaves the direction open.
      EXPECT_NEAR(std::fabs(model->tris()[i].uv[k][0] - mapped[i].uv[k][0]), 1.0f, 1e-4);
      EXPECT_NEAR(model->tris()[i].uv[k][1], mapped[i].uv[k][1], 1e-4);
    }
  }

  // The undo takes the text and the record read before the first change. It also has to drop the
  // offset set since then, and the coordinates must match exactly.
  model->SetProp(CustomModel::kOwnMappingRow, old, &undo);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(model->tris()[i].flags, before[i].flags);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(model->tris()[i].uv[k][0], before[i].uv[k][0]);
      EXPECT_EQ(model->tris()[i].uv[k][1], before[i].uv[k][1]);
    }
  }
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

using CustomModelPictureTest = ObjectPictureTest<RegisterSolids>;

// An L-shaped model as a user sees it, in plan and in perspective, after its triangles have
// become editable and one of its runs turned matte.
TEST_F(CustomModelPictureTest, ModelInPlanAndPerspective) {
  auto* model = dynamic_cast<CustomModel*>(table.CreateObject(CustomModel::TypeId));
  ASSERT_TRUE(model);
  // The look of a new solid (its concrete texture).
  auto* box = dynamic_cast<BoxObj*>(table.CreateObject(BoxObj::TypeId));
  // The box serves just to lend its material and is not drawn itself. It has no meshes to take one
  // from before Update has built them.
  box->Update();
  std::vector<Mesh*> boxMeshes;
  box->GetMeshes(boxMeshes, 0, 0);
  ASSERT_FALSE(boxMeshes.empty());
  const MaterialRef look = boxMeshes.front()->GetMaterial();
  MeshList meshes = BlockMeshes(MakeBox({-80, 0, -40}, {0, 50, 40}), look);
  MeshList more = BlockMeshes(MakeBox({0, 0, -40}, {60, 30, 0}), look);
  // The blocks meet at x = 0 and share the same material. Their elements are moved because the
  // list handed to the model takes them over.
  for (auto& mesh : more) meshes.push_back(std::move(mesh));
  const Point3 base = model->TakeWorldMeshes(std::move(meshes));
  model->Place(base, base.y);
  // The editable mesh is built before Update, so the picture shows meshes made from points and
  // triangles and not the ones passed in.
  model->BuildEditMesh();
  model->Update();
  objects = {model};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "custommodel", {0, 0, 0},
                 150, {-180, 220, -300}, {0, 20, 0});
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// Everything the editable mesh holds that an edit may change, as comparable text (floats to
// the bit).
std::string MeshDump(const CustomModel& model) {
  std::ostringstream out;
  // Nine significant digits are enough to tell any two different floats apart, so equal text means
  // equal values.
  out.precision(9);
  // Of a point only the position is written. The selection of a triangle is part of its flags and
  // is covered, while a test that cares about the selection of a point has to ask for it
  // separately.
  for (const CustomModelPoint& p : model.points())
    out << p.position.x << ',' << p.position.y << ',' << p.position.z << ';';
  out << '\n';
  for (const CustomModelTri& t : model.tris()) {
    for (int k = 0; k < 3; ++k) {
      out << t.v[k] << ' ' << t.uv[k][0] << ' ' << t.uv[k][1] << ' ' << t.normal[k].x << ' '
          << t.normal[k].y << ' ' << t.normal[k].z << ' ';
    }
    out << t.flags << ' ' << t.mapAngle << ' ' << t.mapWidth << ' ' << t.mapHeight << ' '
        << t.mapOffsetX << ' ' << t.mapOffsetY << ' ' << t.mapFlipH << ' ' << t.mapFlipV << ' '
        << t.texture.get() << ' ' << t.metallic << ' ' << t.roughness << ' ' << t.emission << ' '
        << t.transparency << ' ' << t.shaderParm << ' ' << t.renderGroup << '\n';
  }
  return out.str();
}

// A box made editable, with its planes and chains up to date.
class CustomModelEditTest : public CustomModelTest {
 protected:
  CustomModel* EditableBlock(const Box3& box) {
    CustomModel* model = Block(box);
    model->BuildEditMesh();
    model->Update();
    return model;
  }
  // The index of the point at the world position `at`; -1 when there is none.
  static int32_t PointAt(CustomModel& model, const Point3& at) {
    for (size_t i = 0; i < model.points().size(); ++i) {
      const Point3 w = model.WorldPoint(static_cast<int32_t>(i));
      // Takes the first point within a thousandth of a unit on each axis, measured in world space,
      // so the placement of the model is included.
      if (std::fabs(w.x - at.x) < 1e-3f && std::fabs(w.y - at.y) < 1e-3f &&
          std::fabs(w.z - at.z) < 1e-3f)
        return static_cast<int32_t>(i);
    }
    return -1;
  }
  // An 800 × 600 view from `eye` towards `target`.
  static ScreenView ViewFrom(const Point3& eye, const Point3& target) {
    ScreenView view;
    view.viewRect = {0, 0, 800, 600};
    Matrix projection;
    projection.SetPerspective(1.0f, 800.0f / 600.0f, 1.0f, 10000.0f);
    // The view comes first and the projection is multiplied onto it. The up direction is z because
    // the tests look straight down the y axis.
    view.viewProjection.SetLookAt(eye, target, {0, 0, 1});
    view.viewProjection.Multiply(projection);
    return view;
  }
};

// A texture outside the program's cache, known by its name alone (kept to the end of the run).
Texture* NamedTexture(const char* name) {
  // Never destroyed: the objects of a test release their references after it ends.
  static auto* made = new std::map<std::string, std::unique_ptr<Texture>>;
  // The same name gives the same texture, so the pointers can be compared. The map distinguishes
  // upper and lower case: Grey.dds and grey.dds are two textures.
  std::unique_ptr<Texture>& texture = (*made)[name];
  if (!texture) texture = std::make_unique<Texture>(name, 0);
  return texture.get();
}

struct CollectedHits {
  std::vector<int32_t> ids;
};

void CollectHit(PickRecord& pick) {
  static_cast<CollectedHits*>(pick.userData)->ids.push_back(pick.subObjectId);
  // Resetting the best distance keeps the pick open for further hits. Otherwise a nearer hit
  // already found could shut out the next one, and the list would be incomplete.
  pick.bestDistance = PickRecord::kNoValue;
}

// Every edit of the mesh, then its undo, gives back the mesh exactly.
TEST_F(CustomModelEditTest, EveryEditAndItsUndoRestoreTheMeshExactly) {
  // An edit and its undo share one vector of records, and the two counts are the points and
  // triangles expected after the edit.
  struct Case {
    const char* what;
    int32_t mode;
    std::function<void(CustomModel&, std::vector<PropExtra>&)> edit;
    std::function<void(CustomModel&, std::vector<PropExtra>&)> undo;
    size_t points;
    size_t tris;
  };
  const Point3 corner{0, 12, 0};
  // Holds the state of the point before a drag for the restore step. The outer shared pointer is
  // needed because std::function copies its callable, and a unique pointer cannot be copied.
  auto before = std::make_shared<std::unique_ptr<ShapeSubObjectInfo>>();
  auto drag = [before, corner](const Point3& by) {
    return [before, corner, by](CustomModel& m, std::vector<PropExtra>&) {
      const int32_t id = CustomModelEditTest::PointAt(m, corner);
      before->reset(m.NewSubObjectInfo(id));
      // Both records start as the same point. ApplyShapeEdit reads the first and writes the moved
      // position into the second, so `before` still holds the old place for the undo.
      std::unique_ptr<ShapeSubObjectInfo> after(m.NewSubObjectInfo(id));
      Matrix move;
      move.Translate(by);
      m.ApplyShapeEdit(move, **before, *after, false);
      EXPECT_EQ(after->point.position, corner + by);
    };
  };
  auto restore = [before](CustomModel& m, std::vector<PropExtra>&) {
    EXPECT_TRUE(m.RestoreSubObject(**before));
  };
  auto row = [](int32_t id, const char* value) {
    return [id, value](CustomModel& m, std::vector<PropExtra>& undo) {
      undo.resize(1);
      std::string old;
      // GetProp has to come before SetProp: it fills the record from the values that are about to
      // be replaced.
      m.GetProp(id, old, &undo[0]);
      m.SetProp(id, value, nullptr);
    };
  };
  auto rowUndo = [](int32_t id) {
    return [id](CustomModel& m, std::vector<PropExtra>& undo) { m.SetProp(id, "", &undo[0]); };
  };
  // Keeps the command alive between its Do and its Undo, since such a command holds its own undo
  // data and leaves the vector of records unused.
  auto command = std::make_shared<std::unique_ptr<Cmd>>();
  const Case cases[] = {
      {"insert on a shared edge", CustomModel::kEditPoints,
       [](CustomModel& m, std::vector<PropExtra>& undo) {
         undo.resize(1);
         const CustomModelTri& tri = m.tris()[0];
         // The middle is worked out before the insertion, which adds triangles and may move the
         // one referred to here.
         const Point3 middle = (m.WorldPoint(tri.v[0]) + m.WorldPoint(tri.v[1])) * 0.5f;
         // The id 0 names triangle 0 and the edge from its first corner. The block has points 0 to
         // 7, so the new one is 8, and it comes out selected. The two triangles along the edge are
         // split in two, which makes 12 + 2 = 14.
         EXPECT_EQ(m.InsertShapePoint(middle, 0, undo[0]), 8);
         EXPECT_TRUE(m.IsSubObjectSelected(8));
         EXPECT_EQ(m.WorldPoint(8), middle);
       },
       [](CustomModel& m, std::vector<PropExtra>& undo) { m.UndoInsertShapePoint(undo[0]); }, 9,
       14},
      {"delete two triangles", CustomModel::kEditTriangles,
       [](CustomModel& m, std::vector<PropExtra>& undo) {
         undo.resize(2);
         // The higher index goes first, so removing 5 leaves 2 where it was; the undo then runs
         // through the records backwards. The 8 points stay because other triangles still use
         // them.
         m.DeleteShapePoints(
             {{&m, 5 | CustomModel::kTriangleBit}, {&m, 2 | CustomModel::kTriangleBit}}, undo);
       },
       [](CustomModel& m, std::vector<PropExtra>& undo) {
         std::reverse(undo.begin(), undo.end());
         m.UndoDeleteShapePoints(undo);
       },
       8, 10},
      {"delete a point", CustomModel::kEditPoints,
       [corner](CustomModel& m, std::vector<PropExtra>& undo) {
         undo.resize(1);
         // Deleting a point takes the triangles that use it along. Four of the twelve meet at this
         // corner, which leaves 8.
         m.DeleteShapePoints({{&m, CustomModelEditTest::PointAt(m, corner)}}, undo);
       },
       [](CustomModel& m, std::vector<PropExtra>& undo) { m.UndoDeleteShapePoints(undo); }, 7, 8},
      {"drag a point", CustomModel::kEditPoints, drag({5, 0, 3}), restore, 8, 12},
      {"raise a point", CustomModel::kEditPoints, drag({0, 7, 0}), restore, 8, 12},
      {"flip", CustomModel::kEditNone,
       [command](CustomModel& m, std::vector<PropExtra>&) {
         *command = std::make_unique<CustomModelFlipCmd>(std::vector<Object*>{&m});
         (*command)->Do();
       },
       [command](CustomModel&, std::vector<PropExtra>&) { (*command)->Undo(); }, 8, 12},
      {"smooth", CustomModel::kEditNone,
       [command](CustomModel& m, std::vector<PropExtra>&) {
         *command = std::make_unique<CustomModelSmoothCmd>(std::vector<Object*>{&m}, 2.0f);
         (*command)->Do();
       },
       [command](CustomModel&, std::vector<PropExtra>&) { (*command)->Undo(); }, 8, 12},
      {"own texture look", CustomModel::kEditNone, row(CustomModel::kTextureLookRow, "1"),
       rowUndo(CustomModel::kTextureLookRow), 8, 12},
      {"both sides", CustomModel::kEditNone, row(CustomModel::kBothSidesRow, "1"),
       rowUndo(CustomModel::kBothSidesRow), 8, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
    model->editMode = c.mode;
    // One triangle is selected before the dump is taken, so an undo that loses or shifts the
    // selection fails the comparison.
    model->tris()[3].flags |= CustomModelTri::kSelected;
    const std::string original = MeshDump(*model);
    std::vector<PropExtra> undo;
    c.edit(*model, undo);
    EXPECT_EQ(model->points().size(), c.points);
    EXPECT_EQ(model->tris().size(), c.tris);
    // Guards against an edit that does nothing, which would pass the comparison after the undo
    // without proving anything.
    EXPECT_NE(MeshDump(*model), original);
    // The meshes are rebuilt between the edit and its undo, so the undo records must still apply
    // after an Update.
    model->Update();
    EXPECT_EQ(model->CountTriangles(), static_cast<int32_t>(c.tris));
    c.undo(*model, undo);
    EXPECT_EQ(MeshDump(*model), original);
  }
}

TEST_F(CustomModelEditTest, TheHeightRowMovesTheSelectedPointsInPointEditingOnly) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->editMode = CustomModel::kEditPoints;
  const int32_t a = PointAt(*model, {0, 12, 0});
  const int32_t b = PointAt(*model, {36, 12, 24});
  model->SelectSubObject(a, true);
  model->SelectSubObject(b, true);
  std::string shown;
  model->GetProp(CustomModel::kPointHeightRow, shown, nullptr);
  EXPECT_EQ(shown, Prop::kNoSelText);
  // Points are selected and the edit mode is set, but the design is not in sub-object mode yet.
  // The row then shows the text for no selection, and setting it leaves the points where they are.
  model->SetProp(CustomModel::kPointHeightRow, "30", nullptr);
  EXPECT_EQ(model->WorldPoint(a).y, 12.0f);

  services.subObjectMode = true;
  const std::string original = MeshDump(*model);
  PropExtra undo;
  // The record taken here covers both selected points. Setting the row moves them to a height of
  // 30 with x and z unchanged, and the undo brings back the heights and keeps the selection.
  model->GetProp(CustomModel::kPointHeightRow, shown, &undo);
  EXPECT_EQ(std::stof(shown), 12.0f);
  model->SetProp(CustomModel::kPointHeightRow, "30", nullptr);
  EXPECT_EQ(model->WorldPoint(a), (Point3{0, 30, 0}));
  EXPECT_EQ(model->WorldPoint(b), (Point3{36, 30, 24}));
  model->SetProp(CustomModel::kPointHeightRow, "", &undo);
  EXPECT_EQ(MeshDump(*model), original);
  EXPECT_TRUE(model->IsSubObjectSelected(a));
  services.subObjectMode = false;
}

TEST_F(CustomModelEditTest, EditsSurviveSaveAndLoadToTheByte) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->editMode = CustomModel::kEditPoints;
  PropExtra inserted;
  const CustomModelTri& tri = model->tris()[0];
  // The new point has index 8, the first one after the block's eight corners. It is then moved by
  // -6 along z so that the saved mesh is no longer a plain block.
  model->InsertShapePoint((model->WorldPoint(tri.v[0]) + model->WorldPoint(tri.v[1])) * 0.5f, 0,
                          inserted);
  std::unique_ptr<ShapeSubObjectInfo> start(model->NewSubObjectInfo(8));
  std::unique_ptr<ShapeSubObjectInfo> moved(model->NewSubObjectInfo(8));
  Matrix up;
  up.Translate({0, 0, -6});
  model->ApplyShapeEdit(up, *start, *moved, false);
  model->editMode = CustomModel::kEditTriangles;
  std::vector<PropExtra> deleted(1);
  model->DeleteShapePoints({{model, 7 | CustomModel::kTriangleBit}}, deleted);
  model->Update();
  const std::string saved = Saved(*model);
  auto* copy = Make<CustomModel>();
  LoadFrom(*copy, saved);
  copy->Update();
  // Twelve triangles, two more from the split edge and one deleted make 13.
  EXPECT_EQ(copy->CountTriangles(), 13);
  EXPECT_EQ(Saved(*copy), saved);
}

TEST_F(CustomModelEditTest, PicksFindTheVertexAndTheTriangleUnderTheRay) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  const Point3 eye{18, 200, 12};
  const ScreenView view = ViewFrom(eye, {18, 0, 12});
  struct PointCase {
    Point3 aim;
    Point3 expected;  // y -1: nothing picked
  } points[] = {
      {{0.3f, 12, 0.2f}, {0, 12, 0}},
      {{36, 12, 24.4f}, {36, 12, 24}},
      {{18, 12, 12}, {0, -1, 0}},
  };
  model->editMode = CustomModel::kEditPoints;
  for (const PointCase& c : points) {
    SCOPED_TRACE(testing::Message() << c.aim.x << "," << c.aim.z);
    // The ray runs on to twice the distance of the aimed point, so it does not end on the surface.
    // A corner is found from 0.2 to 0.4 units away; from the middle of the face nothing is near
    // enough.
    PickRecord pick(eye, eye + (c.aim - eye) * 2.0f, 0);
    model->PickSubObjectHandles(pick, view);
    if (c.expected.y < 0) {
      EXPECT_FALSE(pick.hit);
      continue;
    }
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.subObjectId, PointAt(*model, c.expected));
  }

  // Triangles: a click takes the whole flat top face, Ctrl the clicked triangle alone; the
  // inside of a single-sided face is not picked, that of a double-sided one is.
  model->editMode = CustomModel::kEditTriangles;
  auto pickFrom = [&](const Point3& from, const Point3& to, bool ctrl) {
    CollectedHits hits;
    PickRecord pick(from, to, 0, &hits, &CollectHit);
    model->PickTriangles(pick, ctrl, false);
    // Sorted, because the order in which the hits are reported is not part of what is checked.
    std::sort(hits.ids.begin(), hits.ids.end());
    return hits.ids;
  };
  // This ray crosses the top at about x = 12, z = 6.7. The upward ray further down meets it from
  // inside at x = 10, z = 5. Both places lie on the same side of either diagonal of the face, so
  // both must find the same triangle.
  const std::vector<int32_t> top = pickFrom(eye, {10, -50, 5}, false);
  ASSERT_EQ(top.size(), 2u);
  for (int32_t id : top) {
    // The mask removes the upper bits that mark the id as a triangle and leaves its index.
    const CustomModelTri& tri = model->tris()[static_cast<size_t>(id & 0x3FFFFFFF)];
    EXPECT_NEAR(tri.plane.b, 1.0f, 1e-5f);
    EXPECT_TRUE(id & CustomModel::kTriangleBit);
  }
  const std::vector<int32_t> one = pickFrom(eye, {10, -50, 5}, true);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(std::find(top.begin(), top.end(), one[0]) != top.end());
  EXPECT_TRUE(pickFrom({10, 6, 5}, {10, 100, 5}, true).empty());
  for (CustomModelTri& tri : model->tris()) tri.flags |= CustomModelTri::kBothSides;
  EXPECT_EQ(pickFrom({10, 6, 5}, {10, 100, 5}, true), one);
}

TEST_F(CustomModelEditTest, TheInsertPickFindsTheEdgeUnderTheCursorInPointEditingOnly) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  const Point3 eye{18, 200, 12};
  const ScreenView view = ViewFrom(eye, {18, 0, 12});
  auto pickAt = [&](const Point3& aim) {
    PickRecord pick(eye, eye + (aim - eye) * 2.0f, 0);
    model->PickSubObjectPoints(pick, view);
    return pick;
  };
  model->editMode = CustomModel::kEditTriangles;
  // The same aim is tried first in triangle editing, where an edge must not be offered for
  // insertion.
  EXPECT_FALSE(pickAt({18, 12, 0.2f}).hit);
  model->editMode = CustomModel::kEditPoints;
  const PickRecord edge = pickAt({18, 12, 0.2f});
  ASSERT_TRUE(edge.hit);
  // The id names a triangle and the corner that starts the edge; the point lies on it.
  const auto id = static_cast<uint32_t>(edge.subObjectId);
  const CustomModelTri& tri = model->tris()[id & 0x3FFFFFFF];
  const Point3 a = model->WorldPoint(tri.v[id >> 30]);
  const Point3 b = model->WorldPoint(tri.v[((id >> 30) + 1) % 3]);
  EXPECT_EQ(a.z, 0.0f);
  EXPECT_EQ(b.z, 0.0f);
  // The cursor was aimed 0.2 beside the edge, but the point returned has been moved onto it.
  EXPECT_NEAR(edge.hitPoint.z, 0.0f, 1e-4f);
  EXPECT_NEAR(edge.hitPoint.y, 12.0f, 1e-4f);
  EXPECT_NEAR(edge.hitPoint.x, 18.0f, 0.5f);
  EXPECT_FALSE(pickAt({18, 12, -30}).hit);
}

TEST_F(CustomModelEditTest, EdgeInsertionSplitsBorderAndSharedEdges) {
  // One face left: its outer edge splits one triangle, the diagonal two.
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->editMode = CustomModel::kEditPoints;
  std::vector<int32_t> top;
  for (size_t i = 0; i < model->tris().size(); ++i) {
    if (model->tris()[i].plane.b > 0.99f) top.push_back(static_cast<int32_t>(i));
  }
  ASSERT_EQ(top.size(), 2u);
  std::vector<SubObjectEntry> doomed;
  // Collects the ten triangles outside the top face from the highest index down, so a deletion
  // does not shift the ones that follow. The four bottom corners are then unused and disappear,
  // leaving 4 points.
  for (size_t i = model->tris().size(); i-- > 0;) {
    if (std::find(top.begin(), top.end(), static_cast<int32_t>(i)) == top.end())
      doomed.push_back({model, static_cast<int32_t>(i) | CustomModel::kTriangleBit});
  }
  std::vector<PropExtra> undo(doomed.size());
  model->DeleteShapePoints(doomed, undo);
  EXPECT_EQ(model->points().size(), 4u);
  model->Update();
  // A copy, because the insertions and undos in the loop change the triangle it comes from.
  const CustomModelTri first = model->tris()[0];
  for (int k = 0; k < 3; ++k) {
    const int32_t a = first.v[k];
    const int32_t b = first.v[(k + 1) % 3];
    const bool shared =
        std::count_if(model->tris().begin(), model->tris().end(), [&](const CustomModelTri& t) {
          return std::count(t.v, t.v + 3, a) && std::count(t.v, t.v + 3, b);
        }) == 2;
    SCOPED_TRACE(shared ? "diagonal" : "border");
    const std::string original = MeshDump(*model);
    PropExtra record;
    const Point3 at = model->WorldPoint(a) * 0.25f + model->WorldPoint(b) * 0.75f;
    // The id packs corner k above triangle 0. The shift is done unsigned because 2 << 30 does not
    // fit a signed 32-bit number. Two triangles become 3 on a border and 4 on the diagonal.
    model->InsertShapePoint(at, static_cast<int32_t>(static_cast<uint32_t>(k) << 30), record);
    EXPECT_EQ(model->tris().size(), shared ? 4u : 3u);
    model->UndoInsertShapePoint(record);
    EXPECT_EQ(MeshDump(*model), original);
  }
}

TEST_F(CustomModelEditTest, SelectionCommandsFollowTexturesAndMaterialValues) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->editMode = CustomModel::kEditTriangles;
  // Triangle 0 alone gets another texture and another metallic value.
  model->tris()[0].texture.Set(NamedTexture("data\\rock\\slate.dds"));
  model->tris()[1].metallic = 50;
  model->Update();
  model->SelectSubObject(2 | CustomModel::kTriangleBit, true);
  // Spreading from triangle 2 stops at the other texture of triangle 0 but passes over the other
  // metallic value of triangle 1, giving 11. Selecting by material from there adds nothing, as
  // triangle 0 still differs.
  model->SelectConnected();
  EXPECT_EQ(model->SelectedTriangles().size(), 11u);
  EXPECT_FALSE(model->IsSubObjectSelected(0 | CustomModel::kTriangleBit));
  model->SelectSameMaterial();
  EXPECT_EQ(model->SelectedTriangles().size(), 11u);
  model->ClearSubSelection();
  model->SelectSubObject(3 | CustomModel::kTriangleBit, true);
  // Starting from triangle 3 alone, the metallic value counts as well as the texture: triangles 0
  // and 1 are left out and 10 remain. With nothing selected there is nothing to match, and the
  // selection stays empty.
  model->SelectSameMaterial();
  EXPECT_EQ(model->SelectedTriangles().size(), 10u);
  EXPECT_FALSE(model->IsSubObjectSelected(1 | CustomModel::kTriangleBit));
  model->ClearSubSelection();
  model->SelectSameMaterial();
  EXPECT_TRUE(model->SelectedTriangles().empty());
}

TEST_F(CustomModelEditTest, SmoothingBlendsFacesWithinTheAngleOnly) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  struct Case {
    float angle;
    bool flat;
  } cases[] = {{0.0f, true},
               {SmoothnessDlg::SmoothingAngle(30), true},
               {SmoothnessDlg::SmoothingAngle(100), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CustomModelSmoothCmd smooth({model}, c.angle);
    // Each case smooths the original normals, because the undo at the end of the pass takes the
    // change back. The faces of a block meet at 90 degrees, so the setting 30 leaves them flat and
    // 100 blends them.
    smooth.Do();
    for (const CustomModelTri& tri : model->tris()) {
      const Point3 face{tri.plane.a, tri.plane.b, tri.plane.c};
      for (const Point3& n : tri.normal) {
        EXPECT_NEAR(std::sqrt(Dot(n, n)), 1.0f, 1e-5f);
        // Flat: each corner keeps its face's direction (the mesh's winding is the other way).
        EXPECT_EQ(std::fabs(std::fabs(Dot(n, face)) - 1.0f) < 1e-4f, c.flat);
      }
    }
    smooth.Undo();
  }
}

TEST_F(CustomModelEditTest, MirroringTheDesignReflectsTheModelInPlace) {
  // An L of two blocks, so that a wrong turn cannot pass for a mirror.
  auto* model = Make<CustomModel>();
  MeshList meshes = BlockMeshes(MakeBox({100, 0, 0}, {160, 20, 20}));
  MeshList more = BlockMeshes(MakeBox({100, 0, 20}, {120, 40, 60}));
  for (auto& mesh : more) meshes.push_back(std::move(mesh));
  const Point3 base = model->TakeWorldMeshes(std::move(meshes));
  model->Place(base, base.y);
  model->Update();
  std::vector<Point3> corners;
  model->BuildEditMesh();
  model->Update();
  for (size_t i = 0; i < model->points().size(); ++i)
    corners.push_back(model->WorldPoint(static_cast<int32_t>(i)));
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  // The reflection is about the world plane x = 0, so a corner at x = 100 has to arrive at -100.
  // The model stores it as a mirror bit together with an angle, and the angle must stay within its
  // range.
  model->TransformShape(mirror);
  model->Update();
  EXPECT_EQ(model->Mirror, 4u);
  EXPECT_GE(model->Angles.y, -180.0f);
  EXPECT_LT(model->Angles.y, 180.0f);
  std::vector<Point3> after;
  for (size_t i = 0; i < model->points().size(); ++i)
    after.push_back(model->WorldPoint(static_cast<int32_t>(i)));
  for (const Point3& c : corners) {
    // Looks for each reflected corner among the new points instead of comparing index by index, so
    // the order of the points does not matter.
    const bool found = std::any_of(after.begin(), after.end(), [&](const Point3& p) {
      return std::fabs(p.x + c.x) < 1e-3f && std::fabs(p.y - c.y) < 1e-3f &&
             std::fabs(p.z - c.z) < 1e-3f;
    });
    EXPECT_TRUE(found) << c.x << "," << c.y << "," << c.z;
  }
  // The blocks touch but do not overlap, so their volumes add up: 24000 + 32000 = 56000.
  EXPECT_NEAR(MeasureSolid(model->model()).volume, 60.0 * 20 * 20 + 20.0 * 40 * 40, 1e-1);
}

TEST_F(CustomModelEditTest, TheMainTextureCoversTheLargestArea) {
  CustomModel* model = EditableBlock(MakeBox({0, 0, 0}, {36, 12, 24}));
  Texture* grey = NamedTexture("data\\rock\\Grey.dds");
  Texture* red = NamedTexture("data\\rock\\red.dds");
  // The 36 × 24 faces (1728 of 3168 units) turn red: red covers most; with the top face
  // alone (864) grey does, whatever the letter case of its name.
  for (CustomModelTri& tri : model->tris())
    tri.texture.Set(std::fabs(tri.plane.b) > 0.99f ? red : grey);
  // Red holds 1728 against 1440 for the four grey sides.
  EXPECT_EQ(model->GetMainTextureName(), red->name());
  for (CustomModelTri& tri : model->tris()) {
    // The bottom face takes a texture whose name differs only in letter case. Counted with the
    // sides it makes 2304 against 864 for red, and the name returned is that of the texture on the
    // sides.
    if (tri.plane.b < -0.99f) tri.texture.Set(NamedTexture("data\\rock\\grey.dds"));
  }
  EXPECT_EQ(model->GetMainTextureName(), grey->name());
  EXPECT_EQ(Make<CustomModel>()->GetMainTextureName(), "");
}

}  // namespace
}  // namespace caldrix::test
