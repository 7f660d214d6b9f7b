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
#include "objects/geometryservices.h"
#include "objects/objectkeys.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "outline/outlinegeometryservices.h"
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

// The point `p` turned about the vertical axis through `centre`, as the rotate tools turn.
Point3 TurnedAbout(const Point3& p, const Point3& centre, float angle) {
  Matrix m = Matrix::Identity;
  m.Translate({-centre.x, -centre.y, -centre.z});
  m.RotateY(angle);
  m.Translate(centre);
  Point3 out;
  m.TransformCoord(out, p);
  return out;
}

// A turned or mirrored house takes its details along: each stays on its own wall, corner or
// roof point; a mirror turns a wall detail over once, and leaves the other details' bits.
TEST_F(BuildingDetailTest, DetailsFollowTheirHouseTurnedAndMirrored) {
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  struct Uninstall {
    ~Uninstall() { SetGeometryServices(nullptr); }
  } uninstall;
  struct Case {
    const char* model;
    int32_t attach;
    Point3 at;
  };
  for (const Case& c :
       {Case{"box", kAttachWall, {60, 0, -10}}, Case{"lboard", kAttachCorner, {200, 0, -10}},
        Case{"cupola", kAttachRoofUpright, {90, 0, 150}},
        Case{"box", kAttachRoofSlope, {70, 0, 40}}}) {
    Building* house = Square();
    ASSERT_NE(house, nullptr);
    BuildingDetail* detail =
        OnHouse(*house, std::string("data\\building\\detail\\") + c.model + ".cxm", c.attach, c.at);
    ASSERT_NE(detail, nullptr);
    detail->mirror = 4;
    detail->Update();
    const Point3 before = detail->pos;
    const BuildingAttachment where = detail->attachment;
    const Point3 centre{120, 0, 120};
    const float quarter = 1.5707964f;
    house->RotateAbout(house->GetXform(), centre, centre, 0.0f, quarter);
    house->Update();
    detail->Update();
    const Point3 turned = TurnedAbout(before, centre, quarter);
    EXPECT_NEAR(detail->pos.x, turned.x, 0.05f) << c.model << c.attach;
    EXPECT_NEAR(detail->pos.z, turned.z, 0.05f) << c.model << c.attach;
    EXPECT_NEAR(detail->pos.y, before.y, 0.05f) << c.model << c.attach;
    EXPECT_EQ(detail->attachment.id, where.id);
    EXPECT_FLOAT_EQ(detail->attachment.dist, where.dist);
    const Point3 placed = detail->pos;
    // The design mirrored about x = 500: the detail is mirrored with the house, once.
    Matrix mirror = Matrix::Identity;
    mirror.TranslateXYZ(-500, 0, 0);
    mirror.ScaleXYZ(-1, 1, 1);
    mirror.TranslateXYZ(500, 0, 0);
    house->TransformShape(mirror);
    house->Update();
    detail->Update();
    const uint32_t flipped = c.attach == kAttachWall ? 5u : 4u;
    EXPECT_EQ(detail->mirror, flipped) << c.model << c.attach;
    EXPECT_NEAR(detail->pos.x, 1000.0f - placed.x, 0.05f) << c.model << c.attach;
    EXPECT_NEAR(detail->pos.z, placed.z, 0.05f) << c.model << c.attach;
    house->TransformShape(mirror);
    house->Update();
    detail->Update();
    EXPECT_EQ(detail->mirror, 4u);
    EXPECT_NEAR(detail->pos.x, placed.x, 0.05f) << c.model << c.attach;
    EXPECT_FLOAT_EQ(detail->attachment.dist, where.dist);
  }
}

// A detail moved with its house selected goes with the house and does nothing itself; alone
// it re-attaches where the move, turn or scale takes it.
TEST_F(BuildingDetailTest, ADetailWithItsHouseSelectedLeavesTheMoveToTheHouse) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  BuildingDetail* detail =
      OnHouse(*house, "data\\building\\detail\\box.cxm", kAttachWall, {60, 0, -10});
  ASSERT_NE(detail, nullptr);
  const BuildingAttachment where = detail->attachment;
  const Matrix start = detail->GetXform();
  house->flags |= Object::kSelected;
  detail->TranslateFrom(start, detail->GetPivot(), {50, 0, 0}, false, false);
  detail->RotateAbout(start, {120, 0, 120}, {120, 0, 120}, 0.0f, 1.0f);
  detail->ScaleAbout(start, detail->pos, detail->pos, detail->GetScale(), {1, 1, 1});
  EXPECT_FLOAT_EQ(detail->attachment.dist, where.dist);
  EXPECT_FLOAT_EQ(detail->size.x, 10.0f);
  house->flags &= ~Object::kSelected;
  detail->TranslateFrom(start, detail->GetPivot(), {50, 0, 0}, false, false);
  detail->Update();
  EXPECT_NEAR(detail->pos.x, 110.0f, 0.05f);
  EXPECT_NEAR(detail->pos.z, 0.0f, 0.05f);
}

// Scale handle drags of a 10 × 20 × 4 detail from its natural size.
TEST_F(BuildingDetailTest, ScaleDragsKeepTheDetailsRules) {
  struct Case {
    int32_t attach;
    bool evenly;
    Point3 delta;
    Point3 size;
  };
  for (const Case& c : {Case{kAttachWall, true, {1, 1, 1}, {20, 40, 8}},
                        // In proportion the largest factor wins.
                        Case{kAttachWall, true, {0.5f, 1, 0.2f}, {20, 40, 8}},
                        Case{kAttachWall, false, {1, 0, 0}, {20, 20, 4}},
                        // No wider than 600 / 10, no taller than 600 / 20 times.
                        Case{kAttachRoofUpright, true, {100, 100, 100}, {300, 600, 120}},
                        Case{kAttachWall, false, {-0.999f, 100, 0}, {0.1f, 600, 4}},
                        // A corner board scales in height, a gable ornament not in depth,
                        // neither of them kept in proportion.
                        Case{kAttachCorner, true, {1, 1, 1}, {10, 40, 4}},
                        Case{kAttachGable, true, {1, 0, 1}, {20, 20, 4}}}) {
    Building* house = Square();
    ASSERT_NE(house, nullptr);
    BuildingDetail* detail =
        OnHouse(*house, "data\\building\\detail\\box.cxm",
                c.attach == kAttachGable ? kAttachWall : c.attach, {60, 0, 60});
    ASSERT_NE(detail, nullptr);
    detail->attach = c.attach;
    detail->scaleEvenly = c.evenly;
    const BuildingAttachment where = detail->attachment;
    std::unique_ptr<ScaleObj> drag(detail->NewScaleObj());
    drag->center = drag->pivot;
    drag->deltaScale = c.delta;
    drag->Apply();
    EXPECT_NEAR(detail->size.x, c.size.x, 1e-3f) << c.attach << " " << c.delta.x;
    EXPECT_NEAR(detail->size.y, c.size.y, 1e-3f) << c.attach << " " << c.delta.x;
    EXPECT_NEAR(detail->size.z, c.size.z, 1e-3f) << c.attach << " " << c.delta.x;
    // Undo puts it back exactly, at its very place.
    drag->Revert();
    EXPECT_EQ(detail->size.x, 10.0f);
    EXPECT_EQ(detail->size.y, 20.0f);
    EXPECT_EQ(detail->size.z, 4.0f);
    EXPECT_EQ(detail->attachment.id, where.id);
    EXPECT_EQ(detail->attachment.dist, where.dist);
    drag->Apply();
    EXPECT_NEAR(detail->size.y, c.size.y, 1e-3f);
  }
}

// The move tool offers a detail its scale handle, never the turn handle; the roof's own move
// modes only to roof details. A lift changes the elevation (not a gable ornament's) and its
// undo brings it back; a turn of a lone detail swings it round the turn's centre along the
// house.
TEST_F(BuildingDetailTest, HandlesLiftsAndTurnsOfALoneDetail) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  BuildingDetail* wall =
      OnHouse(*house, "data\\building\\detail\\box.cxm", kAttachWall, {60, 0, -10});
  BuildingDetail* roof =
      OnHouse(*house, "data\\building\\detail\\cupola.cxm", kAttachRoofUpright, {120, 0, 120});
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(roof, nullptr);
  EXPECT_TRUE(wall->AllowsHandle(4));
  EXPECT_FALSE(wall->AllowsHandle(5));
  EXPECT_FALSE(wall->AllowsHandle(0));
  EXPECT_TRUE(roof->AllowsHandle(0));
  EXPECT_FALSE(roof->AllowsHandle(3));
  wall->elevation = 36;
  struct Lift {
    float by;
    bool snap;
    float elevation;
  };
  for (const Lift& l :
       {Lift{20, false, 56}, Lift{-32, true, 0}, Lift{-32, false, 4}, Lift{9000, false, 3600}}) {
    std::unique_ptr<TranslateObj> lift(wall->NewTranslateObj());
    lift->delta = {0, l.by, 0};
    lift->flag = true;
    lift->snap = l.snap;
    lift->Apply();
    EXPECT_FLOAT_EQ(wall->elevation, l.elevation) << l.by;
    lift->Revert();
    EXPECT_FLOAT_EQ(wall->elevation, 36.0f);
  }
  wall->attach = kAttachGable;
  wall->TranslateFrom(wall->GetXform(), wall->GetPivot(), {0, 20, 0}, true, false);
  EXPECT_FLOAT_EQ(wall->elevation, 36.0f);
  wall->attach = kAttachWall;
  // A half turn about the house's centre takes the detail to the opposite wall.
  const BuildingAttachment where = wall->attachment;
  std::unique_ptr<RotateObj> turn(wall->NewRotateObj());
  turn->center = {120, 0, 120};
  turn->deltaAngle = 3.1415927f;
  turn->Apply();
  wall->Update();
  EXPECT_NEAR(wall->pos.x, 180.0f, 0.05f);
  EXPECT_NEAR(wall->pos.z, 240.0f, 0.05f);
  turn->Revert();
  EXPECT_EQ(wall->attachment.id, where.id);
  EXPECT_EQ(wall->attachment.dist, where.dist);
  // Snapped moves end on the wall, at the point's own height.
  const Point3 snapped = wall->SnapPoint({100, 7, -30}, nullptr);
  EXPECT_NEAR(snapped.x, 100.0f, 1e-3f);
  EXPECT_NEAR(snapped.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(snapped.y, 7.0f);
}

}  // namespace
}  // namespace caldrix::test
