#include "solids/custommodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/material.h"
#include "materials/objectpictures.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "solids/boxobj.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

// A closed block over the world box `box`, as one mesh.
MeshList BlockMeshes(const Box3& box, MaterialRef material = std::make_shared<Material>()) {
  MeshBuilder builder(true);
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, std::move(material), true);
  return meshes;
}

Box3 MakeBox(Point3 a, Point3 b) {
  Box3 box;
  box.AddPoint(a);
  box.AddPoint(b);
  return box;
}

// The design file's UTF-16 text as plain ASCII.
std::string Narrow(const std::string& utf16) {
  std::string out;
  for (char c : utf16) {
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
    std::string text = saved;
    text.replace(key, wide("Scale=100,100,100").size(), wide(std::string("Scale=") + c.value));
    auto* model = Make<CustomModel>();
    LoadFrom(*model, text);
    model->Update();
    EXPECT_EQ(model->Scale, c.scale) << c.value;
    const Box3 box = model->GetBox3();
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
  model->SetProp(CustomModel::kScaleEvenlyRow, "1", nullptr);
  EXPECT_TRUE(model->ScaleEvenly);
  EXPECT_EQ(model->Scale, (Point3{50, 50, 50}));
}

TEST_F(CustomModelTest, TransformToolsScaleEvenlyWithinLimitsAndLandOnTheGround) {
  CustomModel* model = Block(MakeBox({-5, 0, -5}, {5, 20, 5}));
  model->ScaleAbout(Matrix::Identity, model->GetScalePivot(), model->GetCenter(), {100, 100, 100},
                    {0.5f, 1.0f, -0.5f});
  EXPECT_EQ(model->Scale, (Point3{200, 200, 200}));
  model->ScaleAbout(Matrix::Identity, model->GetScalePivot(), model->GetCenter(), {100, 100, 100},
                    {9.0f, 9.0f, 9.0f});
  EXPECT_EQ(model->Scale, (Point3{500, 500, 500}));

  // A vertical drag ending near the resting height snaps onto it; the height is clamped.
  model->Scale = {100, 100, 100};
  model->Update();
  model->TranslateFrom(Matrix::Identity, model->GetPivot(), {0, 1.5f, 0}, true, true);
  EXPECT_FLOAT_EQ(model->Elevation, model->restElevation);
  model->TranslateFrom(Matrix::Identity, model->GetPivot(), {0, 9000, 0}, true, false);
  EXPECT_FLOAT_EQ(model->Elevation, CustomModel::kMaxElevation);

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
  EXPECT_EQ(ids, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                       23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                       36, 37, 38, 39, 44, 48, 49, 50, 51, 52}));
  EXPECT_EQ(props.back().value, "12");
  EXPECT_EQ(std::string(table.CreateObject(CustomModel::TypeId)->GetTypeName()), "CustomModel");
}

TEST_F(CustomModelTest, TheEditableMeshSharesCornersAndRebuildsTheSameSolid) {
  CustomModel* model = Block(MakeBox({10, 0, 10}, {46, 12, 34}));
  const Box3 before = model->GetBox3();
  std::vector<Prop> props;
  model->GetProps(props);
  EXPECT_EQ(model->points().size(), 8u);
  EXPECT_EQ(model->tris().size(), 12u);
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
    model->SetProp(CustomModel::kShaderRow, c.shader, nullptr);
    model->SetProp(CustomModel::kTransparencyRow, std::to_string(c.transparency), nullptr);
    model->Update();
    ASSERT_EQ(model->model().Root()->Meshes().size(), 1u);
    EXPECT_EQ(model->model().Root()->Meshes()[0]->GetMaterial()->shader, c.group);
    std::string shown;
    model->GetProp(CustomModel::kShaderRow, shown, nullptr);
    EXPECT_EQ(shown, c.group == 15 ? "1" : "0");
  }
}

TEST_F(CustomModelTest, MirrorBitsLiveInThePointsAndClearingThemRestoresThem) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {36, 12, 24}));
  model->BuildEditMesh();
  std::vector<Point3> original;
  for (const CustomModelPoint& p : model->points()) original.push_back(p.position);
  model->SetProp(CustomModel::kMirrorRow, "1", nullptr);
  model->SetProp(CustomModel::kMirrorRow, "5", nullptr);
  EXPECT_EQ(model->Mirror, 5u);
  for (size_t i = 0; i < original.size(); ++i) {
    const Point3 p = model->points()[i].position;
    EXPECT_EQ(p, (Point3{-original[i].x, original[i].y, -original[i].z}));
  }
  model->SetProp(CustomModel::kMirrorRow, "0", nullptr);
  for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(model->points()[i].position, original[i]);
  model->Update();
  EXPECT_NEAR(MeasureSolid(model->model()).volume, 36.0 * 12 * 24, 1e-2);
}

TEST_F(CustomModelTest, OwnMappingTilesEveryFaceAndUndoesToTheBit) {
  CustomModel* model = Block(MakeBox({0, 0, 0}, {72, 36, 36}));
  model->BuildEditMesh();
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
      EXPECT_NEAR(std::fabs(model->tris()[i].uv[k][0] - mapped[i].uv[k][0]), 1.0f, 1e-4);
      EXPECT_NEAR(model->tris()[i].uv[k][1], mapped[i].uv[k][1], 1e-4);
    }
  }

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
  box->Update();
  std::vector<Mesh*> boxMeshes;
  box->GetMeshes(boxMeshes, 0, 0);
  ASSERT_FALSE(boxMeshes.empty());
  const MaterialRef look = boxMeshes.front()->GetMaterial();
  MeshList meshes = BlockMeshes(MakeBox({-80, 0, -40}, {0, 50, 40}), look);
  MeshList more = BlockMeshes(MakeBox({0, 0, -40}, {60, 30, 0}), look);
  for (auto& mesh : more) meshes.push_back(std::move(mesh));
  const Point3 base = model->TakeWorldMeshes(std::move(meshes));
  model->Place(base, base.y);
  model->BuildEditMesh();
  model->Update();
  objects = {model};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "custommodel", {0, 0, 0},
                 150, {-180, 220, -300}, {0, 20, 0});
}

}  // namespace
}  // namespace caldrix::test
