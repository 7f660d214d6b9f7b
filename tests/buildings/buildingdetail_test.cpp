#include "buildings/buildingdetail.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objectkeys.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {
namespace {

// Test models by name: "box" a 10 × 20 × 4 block centred on x, "tall" a 10 × 40 × 4 one,
// "lboard" an L-shaped corner board 1 thick, "rod" a board seen edge on (no face along z) and
// "cupola" a 20 × 60 × 20 block reaching 30 below its origin.
std::map<std::string, std::unique_ptr<Model>>& Sources() {
  static std::map<std::string, std::unique_ptr<Model>> sources;
  return sources;
}
std::vector<std::unique_ptr<Model>>& Instances() {
  static std::vector<std::unique_ptr<Model>> instances;
  return instances;
}

Model& SourceOf(const std::string& path) {
  auto& slot = Sources()[path];
  if (slot) return *slot;
  slot = std::make_unique<Model>(path);
  auto root = std::make_unique<ModelPart>("", slot.get());
  MeshBuilder builder(true);
  auto box = [&](const Box3& b) { builder.AddBox(b, Matrix::Identity, 1.0f, true, 0.0f, false); };
  if (path.find("lboard") != std::string::npos) {
    box({0, 0, 0, 4.5f, 96, 1});
    box({0, 0, 1, 1, 96, 4.5f});
  } else if (path.find("rod") != std::string::npos) {
    builder.AddTriangle({{0, 0, 0}, {1, 0, 0}, 0, 0}, {{4, 0, 0}, {1, 0, 0}, 0, 0}, {{4, 9, 0}, {1, 0, 0}, 0, 0});
  } else if (path.find("cupola") != std::string::npos) {
    box({-10, -30, -10, 10, 30, 10});
  } else if (path.find("tall") != std::string::npos) {
    box({-5, 0, -4, 5, 40, 0});
  } else {
    box({-5, 0, -4, 5, 20, 0});
  }
  MeshList meshes;
  builder.EmitMesh(meshes, std::make_shared<Material>(), true);
  root->AppendMeshes(std::move(meshes));
  slot->SetRootPart(std::move(root));
  return *slot;
}

class BuildingDetailTest : public FamilyTest<RegisterBuildings> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The roof's surfaces are told apart by their material type.
    RegisterMaterials();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model& source = SourceOf(std::string(path));
      Instances().push_back(std::make_unique<Model>(std::string(path) + "|instance"));
      Instances().back()->CopyFrom(source);
      return Instances().back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    // The details let go of their models before the models go.
    for (size_t i = 0; i < table.Size(); ++i)
      if (Control* control = table.At(static_cast<int32_t>(i))) table.DiscardNow(control);
    Instances().clear();
    Sources().clear();
    SetModelCacheHooks({});
    UnregisterMaterials();
    FamilyTest::TearDown();
  }
  Building* Square() {
    auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    if (!house) return nullptr;
    house->SetFromPoints({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
    house->Update();
    return house;
  }
  BuildingDetail* Detail(const std::string& model, int32_t attach = kAttachWall) {
    auto* detail = dynamic_cast<BuildingDetail*>(table.CreateObject(BuildingDetail::TypeId));
    EXPECT_NE(detail, nullptr);
    if (!detail) return nullptr;
    detail->attach = attach;
    detail->SetModel(model, false);
    return detail;
  }
  BuildingDetail* OnHouse(Building& house, const std::string& model, int32_t attach, const Point3& at) {
    BuildingDetail* detail = Detail(model, attach);
    if (!detail) return nullptr;
    BuildingAttachment where;
    const bool found = detail->IsRoofDetail() ? FindRoofAttachment(house, at, where, nullptr)
                                              : FindWallAttachment(house, at, where, nullptr);
    EXPECT_TRUE(found);
    EXPECT_TRUE(detail->AttachTo(where));
    detail->Update();
    return detail;
  }
  static std::string Keys(const std::string& saved) {
    std::string text;
    for (const char byte : saved)
      if (byte != 0) text.push_back(byte);
    return text;
  }
};

TEST(BuildingDetailKinds, TypesGiveKindAttachModeAndElevation) {
  struct Case {
    const char* type;
    int32_t kind, attach;
    float elevation;
  };
  for (const Case& c : {Case{"Wall", 0, 0, 36}, Case{"gable", 1, 2, 0}, Case{"CUPOLA", 2, 4, 0},
                        Case{"Finial", 3, 4, 0}, Case{"Corner", 4, 1, 0}, Case{"Slope", 5, 3, 0},
                        Case{"Upright", 6, 4, 0}, Case{"Chimney", 0, 0, 0}, Case{"", 0, 0, 0}}) {
    int32_t attach = -1;
    float elevation = -1;
    EXPECT_EQ(DetailKindOfType(c.type, &attach, &elevation), c.kind) << c.type;
    EXPECT_EQ(attach, c.attach) << c.type;
    EXPECT_FLOAT_EQ(elevation, c.elevation) << c.type;
  }
  // Without item information: a wall detail at elevation 0 (not 36).
  int32_t attach = -1;
  float elevation = -1;
  EXPECT_EQ(GetDetailKind("data\\building\\detail\\nowhere.cxm", &attach, &elevation), 0);
  EXPECT_EQ(attach, 0);
  EXPECT_FLOAT_EQ(elevation, 0.0f);
}

TEST_F(BuildingDetailTest, KeysRoundTripByteForByteWithTheTwoOffsetsInOrder) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  BuildingDetail* detail = OnHouse(*house, "data\\building\\detail\\box.cxm", kAttachWall, {100, 0, -10});
  ASSERT_NE(detail, nullptr);
  detail->offset = 5.0f;
  detail->attachment.offset = {3.0f, 4.0f};
  detail->mirror = 5;
  detail->clipToRoof = false;
  detail->angles = {1, 2, 3};
  const std::string first = SavedKeys(*detail);
  const std::string keys = Keys(first);
  ASSERT_NE(keys.find("Offset=5"), std::string::npos);
  ASSERT_NE(keys.find("Offset=3,4"), std::string::npos);
  EXPECT_LT(keys.find("Offset=5"), keys.find("Elevation="));
  EXPECT_LT(keys.find("ClipToRoof=0"), keys.find("Offset=3,4"));
  EXPECT_EQ(keys.find("CustMats"), std::string::npos);
  BuildingDetail* copy = Detail("");
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  EXPECT_FLOAT_EQ(copy->offset, 5.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[0], 3.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[1], 4.0f);
  EXPECT_EQ(copy->mirror, 5u);
  EXPECT_FALSE(copy->clipToRoof);
  EXPECT_EQ(SavedKeys(*copy), first);
  // An old design without these keys: clipping on, proportional sizing off.
  BuildingDetail* bare = Detail("");
  LoadKeys(*bare, "");
  EXPECT_TRUE(bare->clipToRoof);
  EXPECT_FALSE(bare->scaleEvenly);
}

TEST_F(BuildingDetailTest, SizesStayWithinSixHundredInProportion) {
  BuildingDetail* detail = Detail("data\\building\\detail\\box.cxm");
  ASSERT_NE(detail, nullptr);
  EXPECT_FLOAT_EQ(detail->naturalSize.x, 10.0f);
  detail->SetProp(BuildingDetail::kWidthRow, "700", nullptr);
  // 600 wide would make it 1200 high: the height stops at 600, the rest in proportion.
  EXPECT_FLOAT_EQ(detail->size.y, 600.0f);
  EXPECT_FLOAT_EQ(detail->size.x, 300.0f);
  EXPECT_FLOAT_EQ(detail->size.z, 120.0f);
  // A gable detail's width keeps its height in proportion whatever the check box says.
  detail->scaleEvenly = false;
  detail->attach = kAttachGable;
  detail->SetProp(BuildingDetail::kWidthRow, "30", nullptr);
  EXPECT_FLOAT_EQ(detail->size.y, 60.0f);
  // A corner detail's height never changes its width.
  detail->attach = kAttachCorner;
  detail->SetProp(BuildingDetail::kHeightRow, "90", nullptr);
  EXPECT_FLOAT_EQ(detail->size.x, 30.0f);
}

TEST_F(BuildingDetailTest, UndoingAModelChangeRestoresItsSettings) {
  BuildingDetail* detail = Detail("data\\building\\detail\\box.cxm");
  ASSERT_NE(detail, nullptr);
  detail->size = {12, 24, 5};
  detail->elevation = 50;
  detail->clipToRoof = false;
  detail->attach = kAttachGable;
  PropExtra undo;
  std::string before;
  detail->GetProp(BuildingDetail::kModelRow, before, &undo);
  detail->SetProp(BuildingDetail::kModelRow, "data\\building\\detail\\tall.cxm", nullptr);
  // Without item information the new model is a wall detail at its own size.
  EXPECT_EQ(detail->attach, kAttachWall);
  EXPECT_FLOAT_EQ(detail->size.y, 40.0f);
  detail->SetProp(BuildingDetail::kModelRow, before, &undo);
  EXPECT_EQ(detail->GetModelPath(), before);
  EXPECT_FLOAT_EQ(detail->size.y, 24.0f);
  EXPECT_EQ(detail->attach, kAttachGable);
  EXPECT_FLOAT_EQ(detail->elevation, 50.0f);
  EXPECT_FALSE(detail->clipToRoof);
}

TEST_F(BuildingDetailTest, AWallDetailSitsJustInFrontOfTheWall) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  BuildingDetail* detail = OnHouse(*house, "data\\building\\detail\\box.cxm", kAttachWall, {100, 0, -10});
  ASSERT_NE(detail, nullptr);
  detail->elevation = 36;
  detail->Update();
  const Box3 box = detail->GetBox3();
  // The front wall is z = 0 with the house behind it: the back face 0.01 out of it.
  EXPECT_NEAR(box.maxZ, -0.01f, 1e-3f);
  EXPECT_NEAR(box.minZ, -4.01f, 1e-3f);
  EXPECT_NEAR(box.minY, house->baseHeight + 36.0f, 1e-3f);
  EXPECT_NEAR((box.minX + box.maxX) * 0.5f, 100.0f, 1e-2f);
  EXPECT_NEAR(box.maxX - box.minX, 10.0f, 1e-3f);
}

TEST_F(BuildingDetailTest, CornerDetailsGoToTheNearerCornerAndKeepTheirDist) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  struct Case {
    float x;
    float cornerX;
  };
  for (const Case& c : {Case{72, 0}, Case{168, 240}}) {
    BuildingDetail* detail = OnHouse(*house, "data\\building\\detail\\lboard.cxm", kAttachCorner, {c.x, 0, -10});
    ASSERT_NE(detail, nullptr);
    const float dist = detail->attachment.dist;
    EXPECT_FLOAT_EQ(detail->GetTrimThickness(), 1.0f);
    detail->Update();
    const Box3 box = detail->GetBox3();
    EXPECT_FLOAT_EQ(detail->attachment.dist, dist);
    // The board wraps the corner: 1.01 beyond both walls.
    EXPECT_NEAR(c.cornerX == 0 ? box.minX : box.maxX, c.cornerX == 0 ? -1.01f : 241.01f, 1e-3f) << c.x;
    EXPECT_NEAR(box.minZ, -1.01f, 1e-3f) << c.x;
  }
  BuildingDetail* rod = Detail("data\\building\\detail\\rod.cxm", kAttachCorner);
  ASSERT_NE(rod, nullptr);
  EXPECT_FLOAT_EQ(rod->GetTrimThickness(), 0.1f);
}

TEST_F(BuildingDetailTest, AnUprightRoofDetailIsCutByTheRoofBeneath) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  BuildingDetail* cupola = OnHouse(*house, "data\\building\\detail\\cupola.cxm", kAttachRoofUpright, {120, 0, 120});
  ASSERT_NE(cupola, nullptr);
  cupola->elevation = 0;
  cupola->clipToRoof = false;
  cupola->Update();
  const Box3 whole = cupola->GetBox3();
  cupola->clipToRoof = true;
  cupola->Update();
  const Box3 cut = cupola->GetBox3();
  EXPECT_FALSE(cut.IsEmpty());
  EXPECT_GT(cut.minY, whole.minY + 1.0f);
  EXPECT_NEAR(cut.maxY, whole.maxY, 1e-3f);
  // Beside every roof there is nothing to stand on: no attachment (the tool commits nothing).
  BuildingAttachment off = cupola->attachment;
  off.offset = {5000, 5000};
  EXPECT_FALSE(cupola->AttachTo(off));
  const std::vector<Building*> houses{house};
  EXPECT_FALSE(cupola->AttachToHost({5000, 0, 5000}, &houses, 0.5f));
  EXPECT_EQ(cupola->attachment.GetBuilding(), nullptr);
  EXPECT_TRUE(cupola->AttachToHost({100, 0, 100}, &houses, 0.5f));
  EXPECT_EQ(cupola->attachment.GetBuilding(), house);
}

TEST_F(BuildingDetailTest, WithoutItsHouseItShowsTheMarker) {
  BuildingDetail* detail = Detail("data\\building\\detail\\box.cxm");
  ASSERT_NE(detail, nullptr);
  detail->pos = {10, 0, 10};
  detail->Update();
  const Box3 box = detail->GetBox3();
  EXPECT_NEAR(box.maxY - box.minY, 6.0f, 1e-3f);
  EXPECT_NEAR((box.minX + box.maxX) * 0.5f, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
