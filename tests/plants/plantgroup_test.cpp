#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "objects/undolist.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "plants/explodeplantgroupcmd.h"
#include "plants/hedge.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantfill.h"
#include "plants/plantfilltool.h"
#include "plants/plantlegend.h"
#include "plants/plantrow.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// Plant fills and rows over a library of two one-part plants in the test's program folder:
// the fill's default kind, 12 inches wide, and the row's, 20 inches wide.
class PlantGroupTest : public test::FamilyTest<&RegisterPlants, test::MaterialLibrary> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    Start();
    RegisterMaterials();
    ModelCacheHooks hooks;
    hooks.getModel = &GroupSource;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model* source = GroupSource(path);
      auto instance =
          std::make_unique<Model>(source->name() + "|" + std::to_string(++groupCounter));
      instance->CopyFrom(*source);
      groupInstances.push_back(std::move(instance));
      return groupInstances.back().get();
    };
    SetModelCacheHooks(hooks);
    std::filesystem::create_directories(programNative() / "data" / "plant2");
    std::filesystem::create_directories(programNative() / "data" / "plant3");
    // A one-pixel picture: plants keep their symbol path only when the file is there.
    Put("data/default/default_plant_symbol.tga",
        std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x28\x40\x80\x40\xFF"
                    "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.",
                    48));
    SaveBush(PlantFill::kDefaultModel, 12);
    SaveBush(PlantRow::kDefaultModel, 20);
  }
  void TearDown() override {
    for (Object* object : made) table.QueueDelete(object);
    made.clear();
    table.FlushDeletes();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    SetModelCacheHooks({});
    groupInstances.clear();
    groupSources.clear();
    UnregisterMaterials();
    FamilyTest::TearDown();
  }

  static Model* GroupSource(std::string_view path) {
    const std::string key = MakeRelativeDataPath(path);
    auto& slot = groupSources[key];
    if (!slot) {
      slot = std::make_unique<Model>(key);
      slot->Load();
    }
    return slot.get();
  }
  // A one-part plant `width` inches across and 10 high.
  static void SaveBush(const char* path, float width) {
    Model model(path);
    auto root = std::make_unique<ModelPart>("", &model);
    auto part = std::make_unique<ModelPart>("body", &model);
    auto material = std::make_shared<Material>();
    material->name = "leaf";
    const float h = width / 2;
    const std::vector<MeshVertex> vertices = {{{-h, 0, -h}, {0, 1, 0}, 0, 0},
                                              {{h, 0, -h}, {0, 1, 0}, 1, 0},
                                              {{h, 10, h}, {0, 1, 0}, 1, 1},
                                              {{-h, 10, h}, {0, 1, 0}, 0, 1}};
    part->AddMesh(Mesh::Create(std::move(material), {0, 1, 2, 0, 2, 3}, vertices));
    root->AddChild(std::move(part));
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }

  template <typename T>
  T& New() {
    auto* object = dynamic_cast<T*>(table.CreateObject(T::TypeId));
    made.push_back(object);
    return *object;
  }
  // A fill over the closed ground outline through `points`, brought up to date.
  PlantFill& Fill(const std::vector<Point3>& points, int32_t maxPlants, int32_t seed) {
    PlantFill& fill = New<PlantFill>();
    fill.Outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                               true);
    fill.MaxPlants = maxPlants;
    fill.RandomSeed = seed;
    fill.Update();
    return fill;
  }
  PlantRow& Row(const std::vector<Point3>& points, bool closed, int32_t count) {
    PlantRow& row = New<PlantRow>();
    row.Outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                              closed);
    row.NumPlants = count;
    row.Update();
    return row;
  }
  static std::vector<Point3> Square(float side) {
    return {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}};
  }
  // Position, heading, flip and kind of every placed plant, for comparing placements.
  static std::vector<std::string> Plants(const PlantGroup& group) {
    std::vector<std::string> out;
    for (const PlacedPlant& placed : group.Placed) {
      const Plant& p = *placed.plant;
      out.push_back(std::to_string(p.Pos.x) + "," + std::to_string(p.Pos.z) + "," +
                    std::to_string(p.Angles.y) + "," + std::to_string(p.FlipHoriz) + "," +
                    p.GetModelPath());
    }
    return out;
  }
  // The object's own keys, as UTF-8 lines.
  static std::string Saved(Object& object) {
    return test::WrittenText([&](PersistStream& writer) { object.Save(writer); });
  }
  // The object as a design file's object block holds it.
  static std::string Block(Object& object) {
    return test::WrittenText([&](PersistStream& writer) { WriteObjectBlock(writer, {&object}); });
  }
  Object* Reopened(const std::string& block) {
    test::TextReader in(block);
    std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
    if (objects.size() != 1) return nullptr;
    made.push_back(objects.front());
    return objects.front();
  }

  static inline std::map<std::string, std::unique_ptr<Model>> groupSources;
  static inline std::vector<std::unique_ptr<Model>> groupInstances;
  static inline int groupCounter = 0;
  std::vector<Object*> made;
};

TEST_F(PlantGroupTest, EqualOutlinesAndSeedsGiveIdenticalPlantsAndLeaveTheGeneratorAlone) {
  RandomState = 12345;
  PlantFill& a = Fill(Square(240), 40, 7);
  EXPECT_EQ(RandomState, 12345u);
  PlantFill& b = Fill(Square(240), 40, 7);
  ASSERT_FALSE(a.Placed.empty());
  EXPECT_EQ(Plants(a), Plants(b));
  // Re-placing an unchanged fill gives the same plants again.
  const std::vector<std::string> first = Plants(a);
  a.MarkDirty(Object::kDirtyFull);
  a.Update();
  EXPECT_EQ(Plants(a), first);
  // Another seed changes the jitter, headings and flips, but not the pitch.
  PlantFill& c = Fill(Square(240), 40, 8);
  EXPECT_NE(Plants(c), first);
  EXPECT_FLOAT_EQ(c.Spacing, a.Spacing);
}

TEST_F(PlantGroupTest, AFillKeepsExactlyMaxPlantsOrAllItsGridPoints) {
  // 240 x 240 in 25 plants: a pitch of 48, with more than 25 grid points inside.
  PlantFill& bounded = Fill(Square(240), 25, 1);
  EXPECT_FLOAT_EQ(bounded.Spacing, 48);
  EXPECT_EQ(bounded.Placed.size(), 25u);
  // Every plant stands inside the outline.
  for (const PlacedPlant& placed : bounded.Placed) {
    EXPECT_GE(placed.plant->Pos.x, 0);
    EXPECT_LE(placed.plant->Pos.x, 240);
    EXPECT_GE(placed.plant->Pos.z, 0);
    EXPECT_LE(placed.plant->Pos.z, 240);
  }
  // Random mode (a minimum spacing) keeps the plants a pitch apart.
  PlantFill& spaced = New<PlantFill>();
  spaced.Outline.SetFromPoints(Matrix::Identity, Square(240), {0, 0, 0, 0}, true);
  spaced.MaxPlants = 500;
  spaced.MinSpacing = 30;
  spaced.Update();
  ASSERT_GT(spaced.Placed.size(), 4u);
  EXPECT_LE(spaced.Placed.size(), 500u);
  for (size_t i = 0; i < spaced.Placed.size(); ++i) {
    for (size_t j = i + 1; j < spaced.Placed.size(); ++j) {
      const Point3& p = spaced.Placed[i].plant->Pos;
      const Point3& q = spaced.Placed[j].plant->Pos;
      EXPECT_GE(std::hypot(p.x - q.x, p.z - q.z), spaced.Spacing * 0.999f);
    }
  }
  // Evenly spaced rows alternate their offsets.
  PlantFill& even = New<PlantFill>();
  even.Outline.SetFromPoints(Matrix::Identity, Square(240), {0, 0, 0, 0}, true);
  even.MaxPlants = 500;
  even.SpaceEvenly = true;
  even.Update();
  // Fewer grid points than the bound: all of them are kept.
  EXPECT_GT(even.Placed.size(), 400u);
  EXPECT_LT(even.Placed.size(), 500u);
  EXPECT_NE(even.Placed[0].plant->Pos.x, even.Placed[0].plant->Pos.z);
}

TEST_F(PlantGroupTest, BadCountsAndOutlinesAreMended) {
  // A fill's bound is kept to 2..500; a row's count is taken as given (its placement bounds
  // what is placed).
  struct Case {
    const char* text;
    int32_t fill;
    int32_t row;
  };
  for (const Case& c :
       {Case{"0", 2, 0}, Case{"-7", 2, -7}, Case{"100000", 500, 100000}, Case{"37", 37, 37}}) {
    SCOPED_TRACE(c.text);
    PlantFill& fill = New<PlantFill>();
    fill.SetProp(PlantFill::kMaxPlantsRow, c.text, nullptr);
    EXPECT_EQ(fill.MaxPlants, c.fill);
    PlantRow& row = New<PlantRow>();
    row.SetProp(PlantRow::kNumPlantsRow, c.text, nullptr);
    EXPECT_EQ(row.NumPlants, c.row);
  }
  PlantRow& huge = New<PlantRow>();
  huge.SetProp(PlantRow::kNumPlantsRow, "1e20", nullptr);
  EXPECT_EQ(huge.NumPlants, INT32_MAX);
  // A file with "MaxPlants=0" loads with the smallest count and places finite plants.
  PlantFill& source = Fill(Square(100), 10, 1);
  std::string text = Block(source);
  const size_t at = text.find("MaxPlants=10");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "MaxPlants=0");
  auto* loaded = dynamic_cast<PlantFill*>(Reopened(text));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->MaxPlants, 2);
  loaded->Update();
  EXPECT_GE(loaded->Placed.size(), 1u);
  EXPECT_LE(loaded->Placed.size(), 2u);
  for (const PlacedPlant& placed : loaded->Placed) {
    EXPECT_TRUE(std::isfinite(placed.plant->Pos.x));
    EXPECT_TRUE(std::isfinite(placed.plant->Pos.z));
  }
  // An outline of two points holds nothing: one plant at the middle of its box.
  PlantFill& thin = New<PlantFill>();
  thin.Outline.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {100, 0, 40}}, {0, 0}, false);
  thin.Update();
  ASSERT_EQ(thin.Placed.size(), 1u);
  EXPECT_NEAR(thin.Placed[0].plant->Pos.x, 50, 1e-3);
  EXPECT_NEAR(thin.Placed[0].plant->Pos.z, 20, 1e-3);
  // No enabled kind: no plants.
  PlantFill& none = New<PlantFill>();
  none.SetProp(PlantFill::kEnabledRow, "0", nullptr);
  none.Outline.SetFromPoints(Matrix::Identity, Square(100), {0, 0, 0, 0}, true);
  none.Update();
  EXPECT_TRUE(none.Placed.empty());
}

TEST_F(PlantGroupTest, ARowStepsAlongItsLineCyclingItsKinds) {
  // An open row of 2 has a plant on each end.
  PlantRow& pair = Row({{0, 0, 0}, {100, 0, 0}}, false, 2);
  ASSERT_EQ(pair.Placed.size(), 2u);
  EXPECT_NEAR(pair.Placed[0].plant->Pos.x, 0, 1e-3);
  EXPECT_NEAR(pair.Placed[1].plant->Pos.x, 100, 1e-3);
  // A closed row of 4 around a square starts at the first corner, a side apart.
  PlantRow& ring = Row(Square(60), true, 4);
  ASSERT_EQ(ring.Placed.size(), 4u);
  EXPECT_FLOAT_EQ(ring.Spacing, 60);
  for (size_t i = 0; i < 4; ++i) {
    const Point3& p = ring.Placed[i].plant->Pos;
    const Point3& q = ring.Placed[(i + 1) % 4].plant->Pos;
    EXPECT_NEAR(std::hypot(p.x - q.x, p.z - q.z), 60, 1e-3) << i;
  }
  // The walk starts on a corner of the square.
  EXPECT_NEAR(std::fmod(ring.Placed[0].plant->Pos.x, 60.0f), 0, 1e-3);
  EXPECT_NEAR(std::fmod(ring.Placed[0].plant->Pos.z, 60.0f), 0, 1e-3);
  // Kinds 1 and 3 alternate.
  PlantRow& mixed = New<PlantRow>();
  mixed.Outline.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {100, 0, 0}}, {0, 0}, false);
  mixed.NumPlants = 5;
  mixed.SetProp(PlantRow::kCurrentPlantRow, "2", nullptr);
  mixed.SetProp(PlantRow::kEnabledRow, "1", nullptr);
  mixed.Update();
  ASSERT_EQ(mixed.Placed.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(mixed.Placed[i].kind, mixed.Kinds[i % 2 == 0 ? 0 : 2].plant) << i;
  }
  // Two rows alike have identical plants.
  PlantRow& again = Row(Square(60), true, 4);
  EXPECT_EQ(Plants(again), Plants(ring));
}

// A row's count is not clamped: 1 plant stands on the first point, 0 or less place none, and a
// count beyond the panel's range places that many; each count reads back as it was saved.
TEST_F(PlantGroupTest, ARowPlacesExactlyItsCount) {
  const struct {
    int32_t count;
    size_t placed;
  } cases[] = {{1, 1}, {0, 0}, {-3, 0}, {1000, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    PlantRow& row = Row({{10, 0, 20}, {110, 0, 20}}, false, c.count);
    ASSERT_EQ(row.Placed.size(), c.placed);
    if (c.placed == 1) {
      EXPECT_NEAR(row.Placed[0].plant->Pos.x, 10, 1e-3);
      EXPECT_NEAR(row.Placed[0].plant->Pos.z, 20, 1e-3);
    }
    if (c.placed == 0) {
      EXPECT_FLOAT_EQ(row.Spacing, 0);
    }
    auto* reopened = dynamic_cast<PlantRow*>(Reopened(Block(row)));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->NumPlants, c.count);
  }
}

TEST_F(PlantGroupTest, SavedGroupsReopenWithTheSameKeysAndPlants) {
  PlantFill& fill = Fill(Square(200), 30, 4);
  fill.SetProp(PlantFill::kSpaceEvenlyRow, "1", nullptr);
  fill.SetProp(PlantFill::kElevationRow, "6", nullptr);
  fill.Update();
  PlantRow& row = Row({{0, 0, 0}, {120, 0, 30}, {200, 0, 0}}, false, 7);
  for (PlantGroup* group : std::vector<PlantGroup*>{&fill, &row}) {
    const std::string saved = Saved(*group);
    auto* reopened = dynamic_cast<PlantGroup*>(Reopened(Block(*group)));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Saved(*reopened), saved);
    reopened->Update();
    EXPECT_EQ(Plants(*reopened), Plants(*group));
  }
  // A file without "OffsetRows" reads it as off although new fills have it on.
  std::string text = Block(fill);
  const size_t at = text.find("OffsetRows=1");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, text.find('\n', at) - at + 1);
  auto* older = dynamic_cast<PlantFill*>(Reopened(text));
  ASSERT_NE(older, nullptr);
  EXPECT_FALSE(older->OffsetRows);
}

TEST_F(PlantGroupTest, ExplodeAndUndoRestoreTheGroupWithIdenticalKeys) {
  UndoList undo;
  CommandSceneHost host(undo);
  auto scene = std::make_unique<Scene>(table.AllocHandle(), &host);
  SetSceneServices(scene.get());
  SceneCmdServices cmdServices(*scene);
  SetCmdServices(&cmdServices);

  PlantFill& fill = Fill(Square(240), 6, 3);
  made.erase(std::find(made.begin(), made.end(), &fill));
  fill.SetLayer(0);
  scene->AddObject(&fill);
  scene->SelectObjects({&fill});
  fill.Update();
  const std::string before = Saved(fill);
  const std::vector<std::string> plants = Plants(fill);
  ASSERT_GE(plants.size(), 2u);

  undo.Execute(std::make_unique<ExplodePlantFillCmd>(*scene, std::vector<Object*>{&fill}));
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, true);
  ASSERT_EQ(selected.size(), plants.size());
  // The copies stand where the fill's plants stood, turned and flipped alike.
  std::vector<std::string> copies;
  for (Object* object : selected) {
    auto* plant = dynamic_cast<Plant*>(object);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->layer, fill.layer);
    copies.push_back(std::to_string(plant->Pos.x) + "," + std::to_string(plant->Pos.z) + "," +
                     std::to_string(plant->Angles.y) + "," + std::to_string(plant->FlipHoriz) +
                     "," + plant->GetModelPath());
  }
  std::vector<std::string> expected = plants;
  std::sort(copies.begin(), copies.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(copies, expected);
  EXPECT_TRUE(fill.flags & Object::kRemovedFromScene);

  ASSERT_TRUE(undo.Undo());
  selected.clear();
  scene->GetSelectedObjects(selected, true);
  EXPECT_EQ(selected, std::vector<Object*>{&fill});
  EXPECT_EQ(Saved(fill), before);
  fill.Update();
  EXPECT_EQ(Plants(fill), plants);
  ASSERT_TRUE(undo.Redo());
  selected.clear();
  scene->GetSelectedObjects(selected, true);
  EXPECT_EQ(selected.size(), plants.size());

  undo.Clear();
  const std::vector<Object*> left = scene->Objects().UpdateOrder();
  for (Object* object : left) {
    scene->RemoveObject(object);
    table.QueueDelete(object);
  }
  SetCmdServices(nullptr);
  SetSceneServices(&services);
  scene.reset();
  table.FlushDeletes();
}

// Two plants, a row of 3, a fill and a hedge: the legend counts the plants of all but the
// hedge, the stand-alone ones first, then the row's, then the fill's, each with the group that
// placed it; a row left out of the lists takes its plants with it.
TEST_F(PlantGroupTest, TheLegendCountsThePlantsOfRowsAndFills) {
  UndoList undo;
  CommandSceneHost host(undo);
  auto scene = std::make_unique<Scene>(table.AllocHandle(), &host);
  SetSceneServices(scene.get());
  std::vector<Object*> added;
  auto add = [&](Object& object) {
    made.erase(std::find(made.begin(), made.end(), &object));
    object.SetLayer(0);
    scene->AddObject(&object);
    added.push_back(&object);
  };
  PlantFill& fill = Fill(Square(240), 6, 3);
  add(fill);
  PlantRow& row = Row({{0, 0, 0}, {100, 0, 0}}, false, 3);
  add(row);
  for (float x : {10.0f, 20.0f}) {
    Plant& plant = New<Plant>();
    plant.Setup(PlantRow::kDefaultModel, {x, 0, 300}, 0, 0);
    add(plant);
  }
  add(New<Hedge>());
  const size_t inFill = fill.Placed.size();
  ASSERT_GE(inFill, 2u);
  ASSERT_EQ(row.Placed.size(), 3u);

  std::vector<Plant*> plants;
  std::vector<Object*> containers;
  CollectScenePlants(*scene, plants, containers, false);
  ASSERT_EQ(plants.size(), 5 + inFill);
  std::vector<Object*> expected = {nullptr, nullptr, &row, &row, &row};
  expected.resize(5 + inFill, &fill);
  EXPECT_EQ(containers, expected);
  EXPECT_EQ(plants[2], row.Placed[0].plant);
  EXPECT_EQ(plants.back(), fill.Placed.back().plant);
  EXPECT_EQ(CollectLegendRows(*scene, kLegendByCommonName, {}, false, false).size(), 5 + inFill);

  row.advFlags &= ~Object::kAdvMaterialsList;
  plants.clear();
  containers.clear();
  CollectScenePlants(*scene, plants, containers, false);
  EXPECT_EQ(plants.size(), 2 + inFill);

  for (Object* object : added) {
    scene->RemoveObject(object);
    table.QueueDelete(object);
  }
  SetSceneServices(&services);
  scene.reset();
  table.FlushDeletes();
}

TEST_F(PlantGroupTest, TheFillToolNeedsThreePointsAndTakesTheTemplate) {
  AddPlantFillTool tool;
  std::vector<Prop>& props = GetPlantFillTemplate();
  SetPropValueFloat(props, PlantFill::kMaxPlantsRow, 0);
  struct Probe : AddPlantFillTool {
    void Set(const std::vector<Point3>& points) {
      points_ = points;
      pointTypes_.assign(points.size(), 0);
    }
  } probe;
  probe.Set({{0, 0, 0}, {100, 0, 0}});
  EXPECT_EQ(probe.CreateFromPoints(), nullptr);
  probe.Set(Square(100));
  auto* fill = dynamic_cast<PlantFill*>(probe.CreateFromPoints());
  ASSERT_NE(fill, nullptr);
  made.push_back(fill);
  EXPECT_EQ(fill->MaxPlants, 2);
  EXPECT_EQ(fill->lineStyle.style, 0);
  ASSERT_FALSE(fill->Outline.curves.empty());
  EXPECT_TRUE(fill->Outline.curves[0]->closed);
}

TEST_F(PlantGroupTest, TheKindSectionEditsTheCurrentTemplateOnly) {
  PlantFill& fill = Fill(Square(240), 20, 2);
  // Kind 2 enabled too: both kinds are placed.
  fill.SetProp(PlantFill::kCurrentPlantRow, "1", nullptr);
  fill.SetProp(PlantFill::kEnabledRow, "1", nullptr);
  fill.Update();
  std::vector<Prop> props;
  fill.GetProps(props);
  for (int32_t id : {PlantFill::kModelRow, PlantFill::kClearanceRow, PlantFill::kSymTranspRow,
                     PlantFill::kStartAgeRow, PlantFill::kAreaRow, PlantFill::kTotalRow}) {
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
  }
  // The base clearance goes to the current kind's template and comes back for undo.
  std::string before;
  fill.GetProp(PlantFill::kClearanceRow, before, nullptr);
  fill.SetProp(PlantFill::kClearanceRow, "30", nullptr);
  EXPECT_FLOAT_EQ(fill.Kinds[1].plant->BaseClearance, 30);
  EXPECT_FLOAT_EQ(fill.Kinds[0].plant->BaseClearance, 0);
  fill.SetProp(PlantFill::kClearanceRow, before, nullptr);
  EXPECT_FLOAT_EQ(fill.Kinds[1].plant->BaseClearance, 0);
  // The symbol transparency of kind 2 reaches its placed plants and no others.
  fill.SetProp(PlantFill::kSymTranspRow, "40", nullptr);
  int changed = 0;
  for (const PlacedPlant& placed : fill.Placed) {
    const bool second = placed.kind == fill.Kinds[1].plant;
    EXPECT_FLOAT_EQ(placed.plant->SymTransp, second ? 40.0f : 0.0f);
    changed += second ? 1 : 0;
  }
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, static_cast<int>(fill.Placed.size()));
  // The labels say which kinds are off.
  const std::vector<std::string> labels = fill.GetKindLabels();
  EXPECT_EQ(labels[0], "1");
  EXPECT_EQ(labels[1], "2");
  EXPECT_NE(labels[2].find("(vypnuto)"), std::string::npos);
}

}  // namespace
}  // namespace caldrix
