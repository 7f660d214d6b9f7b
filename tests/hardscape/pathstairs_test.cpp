#include "hardscape/pathstairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/pathstairsbuilder.h"
#include "hardscape/resetprofilecmd.h"
#include "hardscape/stonemodels.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/undolist.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

class PathStairsTest : public HardscapeTest {
 protected:
  PathStairs* MakeStairs(const std::vector<Point3>& points) {
    auto* stairs = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
    stairs->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
    return stairs;
  }
  static std::string Saved(PathStairs& stairs) {
    return Written([&stairs](PersistStream& s) { stairs.Save(s); });
  }
};

const std::vector<Point3> kStraight = {{0, 0, 0}, {0, 0, 100}};
const std::vector<Point3> kBent = {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}};

TEST_F(PathStairsTest, NewFlightTakesTheToolSettings) {
  PathStairs* stairs = MakeStairs(kStraight);
  EXPECT_FLOAT_EQ(stairs->Rise, 7.0f);
  EXPECT_FLOAT_EQ(stairs->Run, 11.0f);
  EXPECT_FLOAT_EQ(stairs->Width, 36.0f);
  EXPECT_FLOAT_EQ(stairs->Elevation, 36.0f);
  EXPECT_FLOAT_EQ(stairs->BorderWidth, 3.0f);
  EXPECT_FLOAT_EQ(stairs->TreadHeight, 2.0f);
  EXPECT_TRUE(stairs->CutTerrain);
  EXPECT_TRUE(stairs->AddRisers);
  EXPECT_TRUE(stairs->RiserUseDefault);
  EXPECT_FALSE(stairs->AddBorder);
  EXPECT_FALSE(stairs->SwitchSides);
  EXPECT_FALSE(stairs->UseProfile);
  EXPECT_EQ(stairs->RailingStyle, std::string(PathStairs::kDefaultRailingStyle));
  // The generated outline encloses the flight.
  ASSERT_FALSE(stairs->OutlineShape.curves.empty());
  EXPECT_GE(stairs->OutlineShape.curves[0]->points.size(), 4u);
}

// The step count of a path of length L: n = (L + 0.5) / Run, one fewer when n steps overrun
// the path; a path shorter than one Run still gets one step.
TEST_F(PathStairsTest, StepCountsFollowThePathLength) {
  struct Case {
    float length;
    float run;
    int steps;
  };
  const Case cases[] = {{100.0f, 11.0f, 9},
                        {98.6f, 11.0f, 8},
                        {5.0f, 11.0f, 1},
                        {22.0f, 11.0f, 2},
                        {144.0f, 12.0f, 12}};
  for (const Case& c : cases) {
    PathStairs* stairs = MakeStairs({{0, 0, 0}, {0, 0, c.length}});
    stairs->Run = c.run;
    stairs->CutTerrain = false;
    stairs->Update();
    EXPECT_EQ(stairs->StepCount, c.steps) << "L = " << c.length << ", Run = " << c.run;
  }
}

TEST_F(PathStairsTest, StepsFallOneRiseEachFromTheBaseHeight) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->Elevation = 20.0f;
  stairs->PrepareShapes();
  PathStairsBuilder builder(*stairs);
  builder.LayoutSteps();
  ASSERT_EQ(builder.steps.size(), 9u);
  for (size_t i = 0; i < builder.steps.size(); ++i) {
    const StairStep& step = builder.steps[i];
    EXPECT_FLOAT_EQ(step.height, 20.0f - 7.0f * static_cast<float>(i));
    ASSERT_EQ(step.sideA.size(), 2u);
    // Side B lies Width to the right of the path (+x walking +z), and the cross direction
    // points back to side A.
    EXPECT_NEAR(step.sideA[0].x - step.sideB[0].x, -36.0f, 1e-3f);
    EXPECT_NEAR(step.crossDirs[0].x, -1.0f, 1e-5f);
    EXPECT_NEAR(step.sideA[1].z - step.sideA[0].z, 11.0f, 1e-3f);
  }
}

TEST_F(PathStairsTest, BendAddsAStationInsideTheStepThatSpansIt) {
  PathStairs* stairs = MakeStairs(kBent);
  stairs->CutTerrain = false;
  stairs->PrepareShapes();
  PathStairsBuilder builder(*stairs);
  builder.LayoutSteps();
  ASSERT_GE(builder.steps.size(), 10u);
  // 60 / 11: the sixth step spans the bend at 60.
  EXPECT_GT(builder.steps[5].sideA.size(), 2u);
  EXPECT_EQ(builder.steps[0].sideA.size(), 2u);
}

TEST_F(PathStairsTest, SwitchSidesPutsTheFlightOnTheOtherSide) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->SwitchSides = true;
  stairs->PrepareShapes();
  PathStairsBuilder builder(*stairs);
  builder.LayoutSteps();
  ASSERT_FALSE(builder.steps.empty());
  const StairStep& step = builder.steps[0];
  EXPECT_NEAR(step.sideB[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(step.sideA[0].x, -36.0f, 1e-3f);
  // Still from side B to side A.
  EXPECT_NEAR(step.crossDirs[0].x, -1.0f, 1e-5f);
}

// Golden counts and areas of two fixture flights: risers and treads are built, the treads'
// upward area covers every step.
TEST_F(PathStairsTest, GoldenStepCountsAndTreadAreas) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    int steps;
    double treadUpMin;  // the steps' plan area: the treads cover at least that much
    size_t treadTriangles;
    double treadUp;
  };
  const Case cases[] = {{"straight", kStraight, 9, 9 * 11.0 * 36.0, 684, 3701.161},
                        {"bent", kBent, 10, 10 * 11.0 * 36.0 * 0.7, 784, 2901.182}};
  for (const Case& c : cases) {
    PathStairs* stairs = MakeStairs(c.path);
    stairs->CutTerrain = false;
    stairs->Update();
    EXPECT_EQ(stairs->StepCount, c.steps) << c.name;
    const MeshTally treads = TallyModel(stairs->GetStairsModel(), PathStairs::kTreadKind);
    EXPECT_GT(treads.upArea, c.treadUpMin) << c.name;
    EXPECT_EQ(treads.triangles, c.treadTriangles) << c.name;
    EXPECT_NEAR(treads.upArea, c.treadUp, 0.01) << c.name;
    const MeshTally risers = TallyModel(stairs->GetStairsModel(), PathStairs::kRiserKind);
    EXPECT_GT(risers.triangles, 0u) << c.name;
    // The plan outline runs round every step's side points; one plan line per step but the top.
    EXPECT_EQ(stairs->PlanStepLines.size(), static_cast<size_t>(c.steps - 1)) << c.name;
    EXPECT_TRUE(stairs->PlanOutline.closed) << c.name;
  }
}

TEST_F(PathStairsTest, OpenStairsStandOnStringersWithoutRisers) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->AddRisers = false;
  stairs->Update();
  EXPECT_EQ(TallyModel(stairs->GetStairsModel(), PathStairs::kRiserKind).triangles, 0u);
  EXPECT_GT(TallyModel(stairs->GetStairsModel(), PathStairs::kMainKind).triangles, 0u);
}

TEST_F(PathStairsTest, FlightWithoutStepsShowsAPlaceholder) {
  PathStairs* stairs = MakeStairs({{0, 0, 0}, {0, 0, 0}});
  stairs->CutTerrain = false;
  stairs->Update();
  EXPECT_FALSE(stairs->GetStairsModel().GetBounds().IsEmpty());
  EXPECT_FALSE(stairs->GetBox3().IsEmpty());
}

// On a straight flight each side's top line falls from the first tread + Rise to the last
// tread, and the bottom line runs two Rises below it, level one Rise below the last tread.
TEST_F(PathStairsTest, SideLinesFollowTheNoses) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->Elevation = 0.0f;
  stairs->PrepareShapes();
  PathStairsBuilder builder(*stairs);
  builder.LayoutSteps();
  std::vector<Point3> bottom, top, outerBottom, outerTop, normals;
  builder.BuildSideLines(bottom, top, outerBottom, outerTop, normals, true, false);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_FLOAT_EQ(top.front().y, 7.0f);
  EXPECT_FLOAT_EQ(top.back().y, -56.0f);
  for (size_t k = 0; k + 1 < top.size(); ++k) EXPECT_NEAR(top[k].y - bottom[k].y, 14.0f, 1e-4f);
  EXPECT_FLOAT_EQ(bottom.back().y, -63.0f);
  EXPECT_TRUE(outerTop.empty());
  EXPECT_EQ(normals.size(), top.size());
  // With borders the lines reach past the last nose and get outer copies BorderWidth away.
  builder.treadOverhang = 0.0f;
  builder.BuildSideLines(bottom, top, outerBottom, outerTop, normals, true, true);
  ASSERT_EQ(outerTop.size(), top.size());
  EXPECT_NEAR(top.back().z, 99.0f + 1.0f * 11.0f / std::hypot(11.0f, 7.0f), 1e-3f);
  EXPECT_NEAR(std::fabs(outerTop[0].x - top[0].x), 3.0f, 1e-3f);
}

TEST_F(PathStairsTest, BordersRailingsAndTheirLengths) {
  struct Case {
    const char* name;
    bool border;
    bool left;
    bool right;
    bool borderMeshes;
    bool railings;
  };
  const Case cases[] = {{"plain", false, false, false, false, false},
                        {"borders", true, false, false, true, false},
                        {"left railing", false, true, false, false, true},
                        {"both railings", true, true, true, true, true}};
  float oneSide = 0.0f;
  for (const Case& c : cases) {
    PathStairs* stairs = MakeStairs(kStraight);
    stairs->CutTerrain = false;
    stairs->AddBorder = c.border;
    stairs->LeftRailing = c.left;
    stairs->RightRailing = c.right;
    stairs->Update();
    const MeshTally borders = TallyModel(stairs->GetStairsModel(), PathStairs::kBorderKind);
    EXPECT_EQ(borders.triangles > 0, c.borderMeshes) << c.name;
    EXPECT_EQ(stairs->RailingLength > 0.0f, c.railings) << c.name;
    if (c.left && !c.right) oneSide = stairs->RailingLength;
    if (c.left && c.right) {
      EXPECT_GT(stairs->RailingLength, oneSide * 1.5f) << c.name;
    }
  }
}

TEST_F(PathStairsTest, ShortFlightGetsNoRailing) {
  PathStairs* stairs = MakeStairs({{0, 0, 0}, {0, 0, 5}});
  stairs->CutTerrain = false;
  stairs->Update();
  EXPECT_EQ(stairs->StepCount, 1);
  EXPECT_FLOAT_EQ(stairs->RailingLength, 0.0f);
}

TEST_F(PathStairsTest, ResettingTheOutlineUndoesToTheEditedOne) {
  PathStairs* stairs = MakeStairs(kStraight);
  const std::vector<Point3> edited = {{-5, 0, -5}, {-5, 0, 50}, {40, 0, 50}, {40, 0, -5}};
  stairs->OutlineShape.SetFromPoints(Matrix::Identity, edited, {0, 0, 0, 0}, true);
  auto positions = [stairs]() {
    std::vector<Point3> out;
    for (const CurvePoint& p : stairs->OutlineShape.curves[0]->points) out.push_back(p.position);
    return out;
  };
  const std::vector<Point3> before = positions();
  UndoList undo;
  undo.Execute(std::make_unique<ResetProfileCmd>(*stairs));
  const std::vector<Point3> generated = positions();
  EXPECT_NE(generated, before);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(positions(), before);
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(positions(), generated);
}

// The railing travels as a style file and, for the undo of a style change, as the record kept
// with the old value; the style path is taken only after the file is written.
TEST_F(PathStairsTest, RailingStyleFilesAndTheirUndo) {
  TempDir folder;
  PathStairs* source = MakeStairs(kStraight);
  source->TopRailHeight = 42.0f;
  source->BalusterSpacing = 6.0f;
  const std::string path = (folder.path() / "Mine.sty").string();
  ASSERT_TRUE(source->SaveRailingStyleFile(path));
  EXPECT_EQ(source->RailingStyle, path);
  PathStairs* copy = MakeStairs(kStraight);
  copy->RailingStyle = path;
  ASSERT_TRUE(copy->LoadRailingStyle());
  EXPECT_FLOAT_EQ(copy->TopRailHeight, 42.0f);
  EXPECT_FLOAT_EQ(copy->BalusterSpacing, 6.0f);

  const std::string unwritable = (folder.path() / "missing" / "No.sty").string();
  EXPECT_FALSE(source->SaveRailingStyleFile(unwritable));
  EXPECT_EQ(source->RailingStyle, path);

  // The old value's record restores the fields without the file.
  std::string old;
  PropExtra record;
  copy->GetProp(PathStairs::kRailingStyleRow, old, &record);
  copy->TopRailHeight = 30.0f;
  copy->SetProp(PathStairs::kRailingStyleRow, "elsewhere.sty", &record);
  copy->SetProp(PathStairs::kRailingStyleRow, old, &record);
  EXPECT_FLOAT_EQ(copy->TopRailHeight, 42.0f);
}

TEST_F(PathStairsTest, SaveLoadSaveIsByteForByte) {
  PathStairs* stairs = MakeStairs(kBent);
  stairs->TreadType = 2;
  stairs->AddBorder = true;
  stairs->UseProfile = true;
  stairs->ExtendTopRail = 2.5f;
  const std::string first = Saved(*stairs);
  auto* copy = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  ReadFrom(first, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->TreadType, 2);
  EXPECT_TRUE(copy->AddBorder);
  EXPECT_TRUE(copy->UseProfile);
  EXPECT_FLOAT_EQ(copy->ExtendTopRail, 2.5f);
  EXPECT_TRUE(copy->RailingStyle.empty());
  EXPECT_EQ(Saved(*copy), first);
}

// Model balusters: the flight's own instance of the model, dressed in the user's materials,
// which only a changed list writes ("BalCustMats") and a reopened design wears again.
class PathStairsBalusterTest : public PathStairsTest {
 protected:
  static constexpr const char* kSlim = "data\\deck_fence\\baluster\\Metal5.cxm";
  static constexpr const char* kWide = "data\\deck_fence\\baluster\\Wide.cxm";
  void SetUp() override {
    PathStairsTest::SetUp();
    StoneModelCache::AddStone(kSlim, {-0.5f, 0, -0.5f}, {0.5f, 30, 0.5f});
    StoneModelCache::AddStone(kWide, {-2, 0, -2}, {2, 30, 2});
  }
  PathStairs* MakeModelFlight() {
    PathStairs* stairs = MakeStairs(kStraight);
    stairs->CutTerrain = false;
    stairs->DefaultBalusters = false;
    return stairs;
  }
  static size_t RedMeshes(PathStairs& stairs) {
    std::vector<Mesh*> meshes;
    stairs.GetStairsModel().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    size_t red = 0;
    for (const Mesh* mesh : meshes)
      if (mesh->GetMaterial() && mesh->GetMaterial()->color.x > 0.9f &&
          mesh->GetMaterial()->color.y < 0.1f)
        ++red;
    return red;
  }
  // Other library models (rail profiles, caps) come from the data library.
  StoneModelCache cache{true};
  // The saved keys as plain text (the stream writes UTF-16).
  static std::string Keys(PathStairs& stairs) {
    std::string keys = Saved(stairs);
    std::erase(keys, '\0');
    return keys;
  }
};

TEST_F(PathStairsBalusterTest, ModelRowTakesTheModelWidthAndUndoRestoresTheOld) {
  PathStairs* stairs = MakeModelFlight();
  ASSERT_NE(stairs->GetBalusterInstance(), nullptr);
  stairs->BalusterWidth = 1.25f;
  std::string old;
  PropExtra undo;
  stairs->GetProp(PathStairs::kBalusterModelRow, old, &undo);
  EXPECT_EQ(old, kSlim);
  stairs->SetProp(PathStairs::kBalusterModelRow, kWide, nullptr);
  EXPECT_EQ(stairs->BalusterModel, kWide);
  EXPECT_FLOAT_EQ(stairs->BalusterWidth, 4.0f);
  stairs->SetProp(PathStairs::kBalusterModelRow, old, &undo);
  EXPECT_EQ(stairs->BalusterModel, kSlim);
  EXPECT_FLOAT_EQ(stairs->BalusterWidth, 1.25f);
  // The standard balusters use no model; the row is listed either way.
  stairs->DefaultBalusters = true;
  EXPECT_EQ(stairs->GetBalusterInstance(), nullptr);
  std::vector<Prop> props;
  stairs->GetProps(props);
  EXPECT_GE(FindPropIndex(props, PathStairs::kBalusterModelRow), 0);
}

TEST_F(PathStairsBalusterTest, CustomMaterialsDressTheBalustersAndSurviveSaveAndReopen) {
  PathStairs* stairs = MakeModelFlight();
  // Unchanged materials write no list.
  EXPECT_EQ(Keys(*stairs).find("BalCustMats"), std::string::npos);
  MaterialEditList edits;
  {
    std::unique_ptr<MaterialEditList> listed(stairs->GetCustomMaterialEdits());
    ASSERT_EQ(listed->entries.size(), 1u);
    auto entry = std::make_unique<MaterialEditEntry>();
    entry->modelMaterial = listed->entries[0]->modelMaterial;
    entry->current() = entry->modelMaterial;
    entry->current().color = {1, 0, 0, 1};
    edits.entries.push_back(std::move(entry));
  }
  stairs->SetCustomMaterials(edits);
  stairs->Update();
  EXPECT_GT(RedMeshes(*stairs), 0u);

  EXPECT_NE(Keys(*stairs).find("BalCustMats=1"), std::string::npos);
  const std::string first = Saved(*stairs);
  auto* copy = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  ReadFrom(first, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(copy->balusterMaterials.CountChanged(), 1);
  EXPECT_EQ(Saved(*copy), first);
  copy->Update();
  EXPECT_GT(RedMeshes(*copy), 0u);
  // The standard balusters leave the model, and its materials, out of the railing.
  copy->DefaultBalusters = true;
  copy->Update();
  EXPECT_EQ(RedMeshes(*copy), 0u);
}

// What a flight hands the plan shadows and the snow: counted by the material type of each mesh.
class CountingSink : public MeshDrawSink {
 public:
  void AddObject(const Matrix& /*world*/, const Mesh& mesh) override {
    const Material* look = mesh.GetMaterial().get();
    ++(look && (look->type == PathStairs::kTreadKind || look->type == PathStairs::kRoughTreadKind)
           ? treads
           : others);
  }
  int treads = 0;
  int others = 0;
};

TEST_F(PathStairsTest, PlanShadowsAndSnowTakeTheirMeshes) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->Update();
  // Snow lies on every mesh of the flight: treads, risers, stringers and railings.
  CountingSink snow;
  MeshDrawSink* previous = SetMeshDrawSink(&snow);
  stairs->QueueSnowBlocker();
  SetMeshDrawSink(previous);
  ASSERT_GT(snow.treads, 0);
  ASSERT_GT(snow.others, 0);
  // Plan shadows: the whole flight with its 3D look in plan, only the treads with the custom
  // plan look (which shows the treads flat).
  struct Case {
    const char* name;
    bool customPlan;
    int others;
  };
  for (const Case& c :
       {Case{"3D look in plan", false, snow.others}, Case{"custom plan look", true, 0}}) {
    stairs->material.customView = c.customPlan;
    CountingSink shadows;
    stairs->CastPlanShadows(shadows);
    EXPECT_EQ(shadows.treads, snow.treads) << c.name;
    EXPECT_EQ(shadows.others, c.others) << c.name;
  }
  // The flight blocks grass and snow unless the user turns that off.
  EXPECT_TRUE(stairs->flags & Object::kCapBlockGrass);
  EXPECT_TRUE(stairs->flags & Object::kCapBlockSnow);
}

// Rubber-band selection asks for the points of both shapes, whichever one is being edited.
TEST_F(PathStairsTest, PointScreenRectsOfPathAndOutline) {
  PathStairs* stairs = MakeStairs(kStraight);
  RenderPass pass;
  pass.viewport = {0, 0, 100, 100};
  pass.viewProjection = Matrix::Identity;
  for (int32_t mode : {PathStairs::kEditPath, PathStairs::kEditOutline}) {
    stairs->EditMode = mode;
    EXPECT_FALSE(stairs->GetSubObjectScreenRect(pass, SubObjectId::Make(0, 0, 0)).IsEmpty())
        << mode;
    EXPECT_FALSE(stairs->GetSubObjectScreenRect(pass, SubObjectId::Make(2, 0, 1)).IsEmpty())
        << mode;
    EXPECT_TRUE(stairs->GetSubObjectScreenRect(pass, SubObjectId::Make(0, 5, 0)).IsEmpty()) << mode;
  }
}

// Keys a design may lack: the tread keys keep the object's values, other floats give 0; a Run
// of 0 (or none) is brought to the row's least value, so the layout stays finite.
TEST_F(PathStairsTest, MissingKeysAndRunZeroLoadSoundly) {
  auto* stairs = dynamic_cast<PathStairs*>(table.CreateObject(PathStairs::TypeId));
  ReadLines({"Version=100", "Rise=7", "Run=0", "Width=36"},
            [stairs](PersistStream& s) { stairs->Load(s); });
  EXPECT_FLOAT_EQ(stairs->Run, PathStairs::kMinRun);
  EXPECT_FLOAT_EQ(stairs->TreadHeight, 2.0f);
  EXPECT_EQ(stairs->TreadType, 0);
  EXPECT_FALSE(stairs->UseProfile);
  EXPECT_FLOAT_EQ(stairs->BorderWidth, 0.0f);
  stairs->PathShape.SetFromPoints(Matrix::Identity, kStraight, {0, 0}, false);
  stairs->Update();
  EXPECT_EQ(stairs->StepCount, 25);
}

TEST_F(PathStairsTest, PropertiesRoundTripAndUnknownIdsChangeNothing) {
  PathStairs* stairs = MakeStairs(kStraight);
  struct Case {
    int32_t id;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {PathStairs::kRiseRow, "6", "6.000000"},    {PathStairs::kRunRow, "0", "4.000000"},
      {PathStairs::kWidthRow, "48", "48.000000"}, {PathStairs::kSwitchSidesRow, "1", "1"},
      {PathStairs::kTreadTypeRow, "3", "3"},      {PathStairs::kCutTerrainRow, "0", "0"}};
  for (const Case& c : cases) {
    stairs->SetProp(c.id, c.value, nullptr);
    std::string value;
    stairs->GetProp(c.id, value, nullptr);
    EXPECT_EQ(value, c.expected) << c.id;
  }
  const std::string before = Saved(*stairs);
  stairs->SetProp(9999, "5", nullptr);
  EXPECT_EQ(Saved(*stairs), before);
  std::vector<Prop> props;
  stairs->GetProps(props);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props[0].id, PathStairs::kTitleRow);
  EXPECT_GE(FindPropIndex(props, PathStairs::kStepCountRow), 0);
}

// The 3D slots offer their offset and surface rows in the chooser of kind 2; the plan look only
// its offset, in the chooser of kind 3.
TEST_F(PathStairsTest, MaterialSlotsOfferTheirOffsetAndSurfaceRows) {
  PathStairs* stairs = MakeStairs(kStraight);
  const struct {
    const ObjectMaterial* slot;
    int32_t chooser;
    bool surface;
  } slots[] = {{&stairs->material.perspective, 2, true},
               {&stairs->material.plan, 3, false},
               {&stairs->treadMaterial, 2, true},
               {&stairs->riserMaterial, 2, true},
               {&stairs->borderMaterial, 2, true}};
  for (const auto& s : slots) {
    SCOPED_TRACE(s.slot->basePropId);
    std::vector<Prop> rows;
    s.slot->GetProps(rows);
    auto extraOf = [&rows](int32_t offset) {
      const int index = FindPropIndex(rows, rows.front().id + offset);
      return index < 0 ? std::string("missing") : rows[static_cast<size_t>(index)].extra;
    };
    EXPECT_EQ(rows.front().int2, s.chooser);
    EXPECT_EQ(extraOf(ObjectMaterial::kOffsetXRow), "0");
    EXPECT_EQ(extraOf(ObjectMaterial::kOffsetYRow), "0");
    EXPECT_EQ(extraOf(ObjectMaterial::kMetallicRow), s.surface ? "0" : "1");
    EXPECT_EQ(extraOf(ObjectMaterial::kDefaultRenderRow), s.surface ? "0" : "1");
  }
}

TEST_F(PathStairsTest, InvalidOutlineIsIgnored) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->UseProfile = true;
  // A bow tie crosses itself.
  stairs->OutlineShape.SetFromPoints(Matrix::Identity,
                                     {{-50, 0, -20}, {50, 0, 120}, {50, 0, -20}, {-50, 0, 120}},
                                     {0, 0, 0, 0}, true);
  stairs->Update();
  EXPECT_TRUE(stairs->OutlineInvalid);
  EXPECT_EQ(stairs->StepCount, 9);
}

TEST_F(PathStairsTest, OutlineClipsTheStations) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->CutTerrain = false;
  stairs->UseProfile = true;
  // Half the flight's width.
  stairs->OutlineShape.SetFromPoints(Matrix::Identity,
                                     {{-10, 0, -10}, {-10, 0, 110}, {18, 0, 110}, {18, 0, -10}},
                                     {0, 0, 0, 0}, true);
  stairs->PrepareShapes();
  PathStairsBuilder builder(*stairs);
  builder.LayoutSteps();
  ASSERT_FALSE(stairs->OutlineInvalid);
  ASSERT_FALSE(builder.steps.empty());
  EXPECT_NEAR(builder.steps[0].sideB[0].x, 18.0f, 1e-3f);
  EXPECT_NEAR(builder.steps[0].sideA[0].x, 0.0f, 1e-3f);
}

TEST_F(PathStairsTest, VerticalMoveSnapsAndStopsAtItsLimit) {
  PathStairs* stairs = MakeStairs(kStraight);
  stairs->Elevation = 0.0f;
  stairs->TranslateFrom(stairs->GetXform(), {0, 0, 0}, {0, 5, 0}, true, true);
  EXPECT_FLOAT_EQ(stairs->Elevation, 0.0f);
  stairs->TranslateFrom(stairs->GetXform(), {0, 0, 0}, {0, 4000, 0}, true, false);
  EXPECT_FLOAT_EQ(stairs->Elevation, 3600.0f);
}

TEST_F(PathStairsTest, MirrorSwitchesSides) {
  PathStairs* stairs = MakeStairs(kStraight);
  Matrix mirror = Matrix::Identity;
  mirror.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  stairs->TransformShape(mirror);
  EXPECT_TRUE(stairs->SwitchSides);
}

}  // namespace
}  // namespace caldrix::test
