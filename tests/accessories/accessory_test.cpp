#include "accessories/accessory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "accessories/cloth.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshcollector.h"
#include "models/modelcache.h"
#include "models/modeltest.h"
#include "objects/controlcreator.h"
#include "objects/geometryservices.h"
#include "objects/objectsfixture.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "persist/datapaths.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "watersurfaces/watergeometryservices.h"

namespace caldrix {
namespace {

constexpr const char* kBench = "data\\accessory\\bench.cxm";
constexpr const char* kRock = "data\\accessory\\rock.cxm";
constexpr const char* kScreen = "data\\accessory\\screen.cxm";
constexpr const char* kBasin = "data\\accessory\\basin.cxm";
constexpr const char* kFlag = "data\\accessory\\flag.cxm";
constexpr const char* kMirror = "data\\accessory\\mirror.cxm";

// Accessories over a small model cache in the test's program folder, as the application keeps
// one: a 40 × 20 × 10 "bench" and a "rock" with a surface-snapping part.
class AccessoryTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model* source = Source(path);
      auto instance = std::make_unique<Model>(source->name() + "|" + std::to_string(++counter));
      instance->CopyFrom(*source);
      instances.push_back(std::move(instance));
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
    SaveBox(kBench, {40, 20, 10}, "");
    SaveBox(kRock, {8, 8, 8}, "fx_snapsurf1");
    SaveBox(kScreen, {60, 40, 4}, "nocol_moviescreen1");
    SaveBox(kBasin, {48, 30, 48}, "pool_water");
    SaveBox(kFlag, {4, 120, 4}, "nocol_clothflag");
    SaveBox(kMirror, {30, 60, 4}, "glass", "shader_mirror");
  }
  void TearDown() override {
    SetModelCacheHooks({});
    accessories.clear();
    instances.clear();
    sources.clear();
    retired.clear();
    ModelLibrary::TearDown();
  }

  static Model* Source(std::string_view path) {
    const std::string key = MakeRelativeDataPath(path);
    auto& slot = sources[key];
    if (!slot) {
      slot = std::make_unique<Model>(key);
      slot->Load();
    }
    return slot.get();
  }
  // A model whose box spans (0, 0, 0) to `extent`, with a child part `extraPart` holding a
  // unit quad of the material `extraMaterial`.
  void SaveBox(const std::string& path, const Point3& extent, const std::string& extraPart,
               const std::string& extraMaterial = "marker") {
    Model model(path);
    auto root = Part("", &model);
    auto body = Part("body", &model);
    body->AddMesh(Quad(NamedMaterial("wood"), 0));
    body->AddMesh(Quad(NamedMaterial("wood"), 1));
    body->local.ScaleXYZ(extent.x, extent.y, extent.z);
    root->AddChild(std::move(body));
    if (!extraPart.empty()) {
      auto part = Part(extraPart, &model);
      part->AddMesh(Quad(NamedMaterial(extraMaterial), 0));
      root->AddChild(std::move(part));
    }
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }

  Accessory& Make() {
    accessories.push_back(
        std::make_unique<Accessory>(ObjectRef{static_cast<int32_t>(accessories.size() + 1), 1}));
    return *accessories.back();
  }
  // The accessory's own keys (after the Object keys) as "key=value" lines.
  static std::vector<std::string> SavedKeys(Accessory& accessory) {
    DynMemStream stream;
    {
      PersistStream writer(&stream, PersistStream::kWrite);
      accessory.Save(writer);
    }
    std::vector<std::string> lines = test::LinesOf(stream);
    auto path = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("Path=", 0) == 0; });
    return std::vector<std::string>(path, lines.end());
  }
  // Loads the Object keys of a new accessory followed by `keys`.
  Accessory& Load(const std::vector<std::string>& keys) {
    Accessory& base = Make();
    DynMemStream stream;
    {
      PersistStream writer(&stream, PersistStream::kWrite);
      base.Object::Save(writer);
    }
    std::vector<std::string> lines = test::LinesOf(stream);
    lines.insert(lines.end(), keys.begin(), keys.end());
    auto in = test::StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    Accessory& loaded = Make();
    loaded.Load(reader);
    return loaded;
  }

  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
  static inline std::vector<std::unique_ptr<Model>> retired;
  static inline int counter = 0;
  std::vector<std::unique_ptr<Accessory>> accessories;
};

TEST_F(AccessoryTest, NewAccessoryHasTheFamilyFlagsAndNoModel) {
  Accessory& a = Make();
  EXPECT_EQ(a.flags & Accessory::kAddedFlags, Accessory::kAddedFlags);
  EXPECT_EQ(a.flags & Object::kDefaultFlags, Object::kDefaultFlags);
  EXPECT_EQ(a.GetTypeName(), std::string("Accessory"));
  EXPECT_TRUE(a.IsKindOf(kAccessoryTypeId));
  EXPECT_TRUE(a.IsKindOf(kObjectTypeId));
  EXPECT_EQ(a.model(), nullptr);
  EXPECT_TRUE(a.GetBox3().IsEmpty());
  EXPECT_EQ(a.snapOrientation, -1);
  EXPECT_EQ(a.movie, "None");
}

TEST_F(AccessoryTest, SetupTakesTheModelsOwnSizeForAZeroSize) {
  Accessory& a = Make();
  a.Setup(kBench, {100, 0, 50}, {0, 0, 0}, {0, 30, 0}, 5, false, false, true);
  ASSERT_NE(a.model(), nullptr);
  EXPECT_EQ(a.GetModelPath(), kBench);
  EXPECT_NEAR(a.nativeSize.x, 40, 1e-4);
  EXPECT_NEAR(a.nativeSize.y, 20, 1e-4);
  EXPECT_NEAR(a.nativeSize.z, 10, 1e-4);
  EXPECT_NEAR(a.size.x, 40, 1e-4);
  EXPECT_NEAR(a.pivot.y, 10, 1e-4);
  EXPECT_EQ(a.snapOrientation, 0);
  // The same model with a zero size keeps the size; a real size replaces it.
  a.size = {80, 40, 20};
  a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  EXPECT_NEAR(a.size.x, 80, 1e-4);
  a.Setup(kBench, {0, 0, 0}, {20, 10, 5}, {0, 0, 0}, 0, false, false, false);
  EXPECT_NEAR(a.size.y, 10, 1e-4);
}

// A model file written anew is loaded again, at its own new size, by the accessories that
// show it (the path compared without case); the others keep theirs.
TEST_F(AccessoryTest, AChangedModelFileIsLoadedAgainByTheAccessoriesShowingIt) {
  Accessory& bench = Make();
  bench.Setup(kBench, {0, 0, 0}, {80, 40, 20}, {0, 0, 0}, 0, false, false, false);
  Accessory& rock = Make();
  rock.Setup(kRock, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  std::vector<Model*> models;
  bench.CollectModels(models);
  EXPECT_EQ(models, std::vector<Model*>{bench.model()});

  SaveBox(kBench, {60, 30, 10}, "");
  // The cache keeps the old copy under another name for the instances made from it.
  retired.push_back(std::move(sources[MakeRelativeDataPath(kBench)]));
  sources.erase(MakeRelativeDataPath(kBench));
  for (Accessory* accessory : {&bench, &rock})
    accessory->OnModelFileChanged("DATA\\Accessory\\BENCH.cxm");
  EXPECT_NEAR(bench.nativeSize.x, 60, 1e-4);
  EXPECT_NEAR(bench.size.x, 60, 1e-4);
  EXPECT_NEAR(bench.size.y, 30, 1e-4);
  EXPECT_NEAR(rock.size.x, 8, 1e-4);
}

TEST_F(AccessoryTest, OnlyModelsWithScreenPartsGetAMoviePlayer) {
  Accessory& bench = Make();
  bench.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  EXPECT_EQ(bench.moviePlayer, nullptr);
  Accessory& screen = Make();
  screen.Setup(kScreen, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  ASSERT_NE(screen.moviePlayer, nullptr);
  EXPECT_FALSE(screen.moviePlayer->playing());  // "None"
  // A movie that cannot be read leaves the player stopped and the name as chosen; the
  // screen meshes keep their own materials around a draw.
  screen.SetProp(Accessory::kMoviePropId, "data\\movie\\missing.mp4", nullptr);
  ASSERT_NE(screen.moviePlayer, nullptr);
  EXPECT_FALSE(screen.moviePlayer->playing());
  EXPECT_EQ(screen.moviePlayer->lastError(), -1);
  std::string movie;
  screen.GetProp(Accessory::kMoviePropId, movie, nullptr);
  EXPECT_EQ(movie, "data\\movie\\missing.mp4");
  std::vector<Mesh*> meshes;
  screen.model()->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::vector<const Material*> before;
  for (Mesh* mesh : meshes) before.push_back(mesh->GetMaterial().get());
  screen.moviePlayer->ShowOnTargets();
  screen.moviePlayer->RestoreMaterials();
  for (size_t i = 0; i < meshes.size(); ++i) EXPECT_EQ(meshes[i]->GetMaterial().get(), before[i]);
}

TEST_F(AccessoryTest, UpdatePlacesTheModelAtItsElevationAboveTheGround) {
  Accessory& a = Make();
  a.Setup(kBench, {100, 0, 50}, {80, 40, 20}, {0, 0, 0}, 5, false, false, false);
  a.Update();
  const Box3 box = a.GetBox3();
  EXPECT_NEAR(box.minY, 5, 1e-3);
  EXPECT_NEAR(box.maxY, 45, 1e-3);
  EXPECT_NEAR(box.maxX - box.minX, 80, 1e-3);
  EXPECT_NEAR(box.minX, 100, 1e-3);
  EXPECT_NEAR(a.restElevation, 0, 1e-3);
}

// Keep proportions: the width drives, and no axis ends above 6000 (the others follow).
TEST_F(AccessoryTest, FitSizeToAspectLetsTheWidthDriveWithinTheLimit) {
  struct Case {
    Point3 size;
    Point3 expected;
  };
  const Case cases[] = {
      {{80, 1, 1}, {80, 320, 40}},
      {{20000, 1, 1}, {1500, 6000, 750}},  // the height reaches the limit first
  };
  Accessory& a = Make();
  a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  a.nativeSize = {10, 40, 5};
  a.aspect = true;
  for (const Case& c : cases) {
    a.size = c.size;
    a.FitSizeToAspect();
    EXPECT_NEAR(a.size.x, c.expected.x, 1e-2) << c.size.x;
    EXPECT_NEAR(a.size.y, c.expected.y, 1e-2) << c.size.x;
    EXPECT_NEAR(a.size.z, c.expected.z, 1e-2) << c.size.x;
  }
}

TEST_F(AccessoryTest, SavedKeysComeInTheirOrderAndLoadBackIdentically) {
  Accessory& a = Make();
  a.Setup(kBench, {100.5f, 0, -20}, {80, 40, 20}, {10, 45, -5}, 2.5f, true, false, false);
  a.mirror = true;
  a.wind = 3;
  const std::vector<std::string> keys = SavedKeys(a);
  const std::vector<std::string> expected = {"Path=data\\accessory\\bench.cxm",
                                             "Elevation=2.5",
                                             "Pos=100.5,0,-20",
                                             "Size=80,40,20",
                                             "Angles=10,45,-5",
                                             "AlignToTerrain=1",
                                             "SnapToSurf=0",
                                             "Aspect=0",
                                             "Mirror=1",
                                             "Version=104",
                                             "Wind=3",
                                             "Movie=None"};
  EXPECT_EQ(keys, expected);
  Accessory& copy = Load(keys);
  EXPECT_EQ(SavedKeys(copy), expected);
}

// Older files: keys that are missing take their defaults, sizes beyond the rows' limits are
// clamped, and the revisions before 103 decide surface snapping by the model's parts.
TEST_F(AccessoryTest, LoadFillsDefaultsClampsSizesAndConvertsOldRevisions) {
  Accessory& bare = Load({"Path=data\\accessory\\bench.cxm"});
  EXPECT_NEAR(bare.size.x, 40, 1e-4);
  EXPECT_FALSE(bare.aspect);
  EXPECT_FALSE(bare.snapToSurf);
  EXPECT_FALSE(bare.alignToTerrain);
  EXPECT_EQ(bare.movie, "");

  Accessory& clamped = Load({"Path=data\\accessory\\bench.cxm", "Size=-5,0,90000", "Version=104"});
  EXPECT_FLOAT_EQ(clamped.size.x, 0.25f);
  EXPECT_FLOAT_EQ(clamped.size.y, 0.25f);
  EXPECT_FLOAT_EQ(clamped.size.z, 6000.0f);

  Accessory& oldRock = Load({"Path=data\\accessory\\rock.cxm", "SnapToSurf=0", "Version=102"});
  EXPECT_TRUE(oldRock.snapToSurf);
  EXPECT_EQ(oldRock.snapOrientation, 0);
  Accessory& oldBench =
      Load({"Path=data\\accessory\\bench.cxm", "SnapToSurf=1", "Version=102", "EnableBump=1"});
  EXPECT_FALSE(oldBench.snapToSurf);

  Accessory& current = Load({"Path=data\\accessory\\bench.cxm", "SnapToSurf=1", "Version=104"});
  EXPECT_TRUE(current.snapToSurf);
}

// A model file that cannot be read still gives a model (the default stands in); the scale
// stays finite and the design keeps the path it named.
TEST_F(AccessoryTest, AMissingModelKeepsItsPathAndFiniteScale) {
  Accessory& a = Load({"Path=data\\accessory\\gone.cxm", "Size=30,30,30", "Version=104"});
  ASSERT_NE(a.model(), nullptr);
  EXPECT_GE(a.nativeSize.x, 0.01f);
  EXPECT_GE(a.nativeSize.y, 0.01f);
  a.Update();
  EXPECT_EQ(SavedKeys(a).front(), "Path=data\\accessory\\gone.cxm");
  EXPECT_EQ(SavedKeys(a)[3], "Size=30,30,30");
}

TEST_F(AccessoryTest, OnlyASoleSurfaceSnappingAccessoryTakesTheSurfaceMove) {
  Accessory& a = Make();
  a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, true, false);
  EXPECT_EQ(a.GetToolOverride(5, 1), 15);
  EXPECT_EQ(a.GetToolOverride(5, 2), 5);
  EXPECT_EQ(a.GetToolOverride(7, 1), 7);
  a.snapToSurf = false;
  EXPECT_EQ(a.GetToolOverride(5, 1), 5);
}

// New accessories start from the class template: the library's default model, elevation 0 and
// alignment off, after the Object rows.
TEST_F(AccessoryTest, TheFactoryBuildsTheTemplateOfNewAccessories) {
  ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  ClearPropTemplates();
  ControlCreator& creator = GetCreatorAccessory();
  EXPECT_EQ(creator.GetTypeId(), kAccessoryTypeId);
  EXPECT_EQ(creator.GetTypeName(), std::string("Accessory"));
  creator.BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(kAccessoryTypeId);
  ASSERT_GE(props.size(), 5u);
  EXPECT_EQ(props.front().id, 11);
  EXPECT_EQ(props.front().value, "Přidat objekt: Příslušenství");
  const std::vector<int32_t> tail = {12, 13, 16, 15};
  for (size_t i = 0; i < tail.size(); ++i) {
    EXPECT_EQ(props[props.size() - tail.size() + i].id, tail[i]);
  }
  EXPECT_EQ(props[props.size() - 3].value, Accessory::kDefaultModelPath);
  EXPECT_EQ(props[props.size() - 3].unit,
            "data\\accessory\\,data\\accessory\\garden\\,data\\stonepath\\,"
            "data\\road\\accessory\\");
  ClearPropTemplates();
}

// A horizontal move keeps elevation and angles; undoing it brings back everything it may
// change. A height drag with snapping comes to rest on the surface within 2 to 6 units.
TEST_F(AccessoryTest, MovesKeepTheirStartAndUndoWhole) {
  Accessory& a = Make();
  a.Setup(kBench, {10, 0, 20}, {0, 0, 0}, {0, 30, 0}, 12, false, false, false);
  a.Update();
  std::unique_ptr<TranslateObj> move(a.NewTranslateObj());
  move->delta = {100, 0, -50};
  move->snap = false;
  move->Apply();
  EXPECT_EQ(a.position.x, 110);
  EXPECT_EQ(a.position.z, -30);
  EXPECT_EQ(a.elevation, 12);
  EXPECT_EQ(a.angles.y, 30);
  a.angles.y = 90;
  a.elevation = 3;
  move->Revert();
  EXPECT_EQ(a.position.x, 10);
  EXPECT_EQ(a.angles.y, 30);
  EXPECT_EQ(a.elevation, 12);

  // The bench is 40 long: a tenth is 4. From 12 down by 7 is 5 above the rest: no snap; by 9
  // is 3 above: it rests.
  a.Update();
  struct Case {
    float drop;
    float expected;
  };
  for (const Case& c : {Case{-7, 5}, Case{-9, 0}}) {
    std::unique_ptr<TranslateObj> lift(a.NewTranslateObj());
    lift->flag = true;
    lift->snap = true;
    lift->delta = {0, c.drop, 0};
    lift->Apply();
    EXPECT_NEAR(a.elevation, c.expected, 1e-4) << c.drop;
    lift->Revert();
  }
}

TEST_F(AccessoryTest, RotateTurnsTheHeadingOrTheSurfaceAngle) {
  for (bool onSurface : {false, true}) {
    Accessory& a = Make();
    a.Setup(kBench, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, onSurface, false);
    std::unique_ptr<RotateObj> turn(a.NewRotateObj());
    turn->center = {0, 0, 0};
    turn->deltaAngle = std::numbers::pi_v<float> / 2;
    turn->Apply();
    // RotateY by +90° takes (10, 0, 0) to (0, 0, -10) in this left-handed frame.
    EXPECT_NEAR(a.position.x, 0, 1e-4);
    EXPECT_NEAR(a.position.z, -10, 1e-4);
    EXPECT_NEAR(onSurface ? a.angles.z : a.angles.y, -90, 1e-3);
    EXPECT_EQ(onSurface ? a.angles.y : a.angles.z, 0);
    turn->Revert();
    EXPECT_NEAR(a.position.x, 10, 1e-4);
    EXPECT_NEAR(onSurface ? a.angles.z : a.angles.y, 0, 1e-3);
  }
}

// Keep proportions scales all axes by the largest factor, never beyond 6000 on any axis.
TEST_F(AccessoryTest, ScaleKeepsProportionsWithinTheLimits) {
  struct Case {
    bool aspect;
    Point3 delta;
    Point3 expected;
  };
  const Case cases[] = {
      {true, {1, 0, 0}, {80, 40, 20}},
      {false, {1, 0, 0}, {80, 20, 10}},
      {true, {999, 0, 0}, {6000, 3000, 1500}},
      {false, {-1, -1, -1}, {0.25f, 0.25f, 0.25f}},
  };
  for (const Case& c : cases) {
    Accessory& a = Make();
    a.Setup(kBench, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, c.aspect);
    std::unique_ptr<ScaleObj> scale(a.NewScaleObj());
    scale->center = {0, 0, 0};
    scale->deltaScale = c.delta;
    scale->Apply();
    EXPECT_NEAR(a.size.x, c.expected.x, 1e-3) << c.delta.x;
    EXPECT_NEAR(a.size.y, c.expected.y, 1e-3) << c.delta.x;
    EXPECT_NEAR(a.size.z, c.expected.z, 1e-3) << c.delta.x;
    scale->Revert();
    EXPECT_NEAR(a.size.x, 40, 1e-3);
    EXPECT_NEAR(a.position.x, 10, 1e-3);
  }
}

TEST_F(AccessoryTest, APickRayFindsThePlacedModel) {
  Accessory& a = Make();
  a.Setup(kBench, {100, 0, 50}, {0, 0, 0}, {0, 0, 0}, 10, false, false, false);
  a.Update();
  // The test model's quads face down, so the ray comes from below.
  PickRecord hit({120, -500, 55}, {120, 500, 55}, 0);
  a.Pick(hit);
  ASSERT_TRUE(hit.hit);
  EXPECT_EQ(hit.hitObject, &a);
  EXPECT_NEAR(hit.hitPoint.y, 10, 1e-3);
  PickRecord miss({60, -500, 55}, {60, 500, 55}, 0);
  a.Pick(miss);
  EXPECT_FALSE(miss.hit);
}

// A model's flat "pool" part becomes water that follows the placement; other models have none.
TEST_F(AccessoryTest, PoolPartsBecomeWaterRebuiltWithThePlacement) {
  Accessory& bench = Make();
  bench.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  bench.Update();
  EXPECT_EQ(bench.GetWaterList(), nullptr);
  Accessory& basin = Make();
  basin.Setup(kBasin, {100, 0, 50}, {0, 0, 0}, {0, 0, 0}, 10, false, false, false);
  basin.Update();
  WaterList* water = basin.GetWaterList();
  ASSERT_NE(water, nullptr);
  ASSERT_EQ(water->Size(), 1u);
  EXPECT_EQ(water->owner(), basin.handle);
  const Box3 surface = water->At(0)->box();
  EXPECT_NEAR(surface.minY, 10, 1e-3);
  // The test model's quads face down, so the ray comes from below; only water picks see it.
  PickRecord pick({100.5f, -500, 50.5f}, {100.5f, 500, 50.5f}, kPickWater);
  water->HitTest(pick, &basin);
  ASSERT_TRUE(pick.hit);
  EXPECT_EQ(pick.hitObject, &basin);
  EXPECT_EQ(pick.hitExtra, water->At(0));
  PickRecord noWater({100.5f, -500, 50.5f}, {100.5f, 500, 50.5f}, 0);
  water->HitTest(noWater, &basin);
  EXPECT_FALSE(noWater.hit);
  basin.SetElevation(20);
  basin.Update();
  ASSERT_EQ(basin.GetWaterList()->Size(), 1u);
  EXPECT_NEAR(basin.GetWaterList()->At(0)->box().minY, 20, 1e-3);
}

// What the design's mesh collection takes of a basin: its drawn model meshes are lent by the
// model, and its water comes as one plain mesh the size of the "pool" part.
TEST_F(AccessoryTest, TheBasinsWaterJoinsTheMeshCollection) {
  WaterGeometryServices services;
  SetGeometryServices(&services);
  Accessory& basin = Make();
  basin.Setup(kBasin, {100, 0, 50}, {0, 0, 0}, {0, 0, 0}, 10, false, false, false);
  basin.Update();
  MeshCollector collector;
  basin.CollectMeshes(collector, 0, 0);
  SetGeometryServices(nullptr);
  ASSERT_EQ(collector.WaterMeshes().size(), 1u);
  const Mesh* water = collector.WaterMeshes().front().get();
  ASSERT_NE(water, nullptr);
  const MeshGeometry& g = water->Geometry();
  ASSERT_EQ(g.IndexCount(), 6);
  Box3 bounds;
  for (const MeshVertex& v : g.vertices) bounds.AddPoint(v.position);
  // The unit "pool" quad where the basin stands: one square inch at the elevation.
  EXPECT_NEAR(bounds.minX, 100, 1e-3);
  EXPECT_NEAR(bounds.maxX, 101, 1e-3);
  EXPECT_NEAR(bounds.maxZ - bounds.minZ, 1, 1e-3);
  EXPECT_NEAR(bounds.minY, 10, 1e-3);
  EXPECT_NEAR(bounds.maxY, 10, 1e-3);
}

// A pass over a headless device with the shader table, for what accessories queue.
class AccessoryMirrorTest : public AccessoryTest {
 protected:
  static void SetUpTestSuite() {
    // The other suites of this program step their designs without a device and count on
    // the random draws they make: they get the frame inputs and the generator back as they were.
    savedInputs_ = new RenderInputs(GetRenderInputs());
    savedRandom_ = RandomState;
    GetRenderInputs() = RenderInputs();
    device_ = new RenderDevice();
    device_->Create(nullptr, 64, 64);
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    delete device_;
    device_ = nullptr;
    GetRenderInputs() = *savedInputs_;
    delete savedInputs_;
    savedInputs_ = nullptr;
    RandomState = savedRandom_;
  }
  void TearDown() override {
    EndShaderFrame();
    AccessoryTest::TearDown();
  }
  static inline RenderDevice* device_ = nullptr;
  static inline RenderInputs* savedInputs_ = nullptr;
  static inline uint32_t savedRandom_ = 0;
};

// A model's "shader_mirror" part becomes a mirror where the accessory stands, queued for the
// reflection pass with a fade by the camera's distance; models without one queue nothing.
TEST_F(AccessoryMirrorTest, MirrorPartsAreQueuedFadedByDistance) {
  Accessory& bench = Make();
  bench.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  bench.Update();
  EXPECT_TRUE(bench.mirrorMasks.empty());
  EXPECT_FALSE(bench.HasWaterReflection());

  Accessory& mirror = Make();
  mirror.Setup(kMirror, {100, 0, 50}, {0, 0, 0}, {0, 0, 0}, 10, false, false, false);
  mirror.Update();
  ASSERT_EQ(mirror.mirrorMasks.size(), 1u);
  EXPECT_TRUE(mirror.HasWaterReflection());
  const MeshMaskRecord& record = *mirror.mirrorMasks.front().record;
  EXPECT_NEAR(record.bounds.minX, 100, 1e-3);
  EXPECT_NEAR(record.bounds.minY, 10, 1e-3);
  // The test quads face down: the mirror is seen from below.
  EXPECT_NEAR(record.normal.y, -1, 1e-5);

  MirrorMaskShader* mirrors = GetMirrorMaskShader();
  ASSERT_NE(mirrors, nullptr);
  const Point3 size = mirror.modelBox.Max() - mirror.modelBox.Min();
  const float radius = 0.5f * std::sqrt(Dot(size, size));
  struct Case {
    float beyondRadius;  // camera distance to the placement point less the radius
    uint32_t mask;
    float fade;  // 0: nothing queued
  };
  const Case cases[] = {{192, kRenderInteractive, 1.0f},
                        {240, kRenderInteractive, 0.5f},
                        {288, kRenderInteractive, 0.0f},
                        {240, kRenderFinal, 1.0f},
                        {840, kRenderFinal, 0.5f}};
  for (const Case& c : cases) {
    RenderPass pass;
    pass.mask = c.mask;
    pass.eye = mirror.GetMovePoint() - Point3{0, c.beyondRadius + radius, 0};
    {
      CurrentPassForReading current(&pass);
      mirror.DrawReflectionMasks();
    }
    if (c.fade == 0.0f) {
      EXPECT_TRUE(mirrors->Queue().Empty()) << c.beyondRadius;
      continue;
    }
    ASSERT_EQ(mirrors->Queue().Count(), 1u) << c.beyondRadius;
    const auto* item = static_cast<const MirrorMaskItem*>(mirrors->Queue().Head());
    EXPECT_NEAR(item->fade, c.fade, 1e-5) << c.beyondRadius;
    EXPECT_EQ(item->indexCount, 6);
    EXPECT_EQ(item->geometry, mirror.mirrorMasks.front().geometry.get());
    EndShaderFrame();
  }
  // From above, the back of the mirror reflects nothing.
  RenderPass above;
  above.eye = mirror.GetMovePoint() + Point3{0, 50, 0};
  {
    CurrentPassForReading current(&above);
    mirror.DrawReflectionMasks();
  }
  EXPECT_TRUE(mirrors->Queue().Empty());
}

// Transforming by the identity keeps the placement; moving it up keeps the elevation; a
// mirror across the x axis mirrors the model.
TEST_F(AccessoryTest, TransformShapeTakesThePlacementFromTheMatrix) {
  Accessory& a = Make();
  a.Setup(kBench, {10, 0, 20}, {80, 40, 20}, {10, 30, -20}, 7, false, false, false);
  a.TransformShape(Matrix{});
  EXPECT_NEAR(a.position.x, 10, 1e-3);
  EXPECT_NEAR(a.position.z, 20, 1e-3);
  EXPECT_NEAR(a.size.x, 80, 1e-2);
  EXPECT_NEAR(a.size.y, 40, 1e-2);
  EXPECT_NEAR(a.angles.x, 10, 1e-2);
  EXPECT_NEAR(a.angles.y, 30, 1e-2);
  EXPECT_NEAR(a.angles.z, -20, 1e-2);
  EXPECT_FALSE(a.mirror);
  Matrix up;
  up.TranslateXYZ(5, 100, 0);
  a.TransformShape(up);
  EXPECT_NEAR(a.position.x, 15, 1e-3);
  EXPECT_EQ(a.elevation, 7);
  Matrix flip;
  flip.ScaleXYZ(1, 1, -1);
  a.TransformShape(flip);
  EXPECT_TRUE(a.mirror);
  EXPECT_NEAR(a.position.z, -20, 1e-3);
  EXPECT_NEAR(a.size.z, 20, 1e-2);

  // On a surface the third angle is a second turn about the model's up axis.
  Accessory& b = Make();
  b.Setup(kBench, {10, 0, 20}, {80, 40, 20}, {10, 30, -20}, 0, false, true, false);
  b.TransformShape(Matrix{});
  EXPECT_NEAR(b.angles.x, 10, 1e-2);
  EXPECT_NEAR(b.angles.y, 30, 1e-2);
  EXPECT_NEAR(b.angles.z, -20, 1e-2);
}

// Every accessory lists the same rows in the same order, so a selection merges.
TEST_F(AccessoryTest, PropertyRowsComeInTheirOrder) {
  Accessory& a = Make();
  a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, true);
  std::vector<Prop> props;
  a.GetProps(props);
  std::vector<int32_t> ids;
  for (const Prop& prop : props) ids.push_back(prop.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{11, 12, 13, 16, 17, 18, 19, 20, 21, 23, 22, 24, 25, 26, 15,
                                       14, 27}));
  EXPECT_EQ(props[2].value, kBench);
  EXPECT_EQ(props[2].int2, 28);
}

// Choosing another model brings it in at its own size; the undo state brings back the old model
// with its size and snap flag.
TEST_F(AccessoryTest, AModelChangeUndoesWithItsSizeAndSnapFlag) {
  Accessory& a = Make();
  a.Setup(kBench, {0, 0, 0}, {80, 40, 20}, {0, 0, 0}, 0, false, true, false);
  PropExtra before;
  std::string oldPath;
  a.GetProp(13, oldPath, &before);
  a.SetProp(13, kRock, nullptr);
  EXPECT_EQ(a.GetModelPath(), kRock);
  EXPECT_NEAR(a.size.x, 8, 1e-4);
  a.snapToSurf = false;
  a.SetProp(13, oldPath, &before);
  EXPECT_EQ(a.GetModelPath(), kBench);
  EXPECT_NEAR(a.size.x, 80, 1e-4);
  EXPECT_TRUE(a.snapToSurf);
}

// A new height with keep proportions scales width and depth with it; without, only the height.
TEST_F(AccessoryTest, HeightChangesFollowKeepProportions) {
  struct Case {
    bool aspect;
    Point3 expected;
  };
  for (const Case& c : {Case{true, {80, 40, 20}}, Case{false, {40, 40, 10}}}) {
    Accessory& a = Make();
    a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, c.aspect);
    a.SetProp(22, "40", nullptr);
    EXPECT_NEAR(a.size.x, c.expected.x, 1e-3) << c.aspect;
    EXPECT_NEAR(a.size.y, c.expected.y, 1e-3) << c.aspect;
    EXPECT_NEAR(a.size.z, c.expected.z, 1e-3) << c.aspect;
    // The undo state of a size row holds all three sizes.
    PropExtra state;
    std::string text;
    a.GetProp(21, text, &state);
    a.SetProp(21, "1000", nullptr);
    a.SetProp(21, text, &state);
    EXPECT_NEAR(a.size.z, c.expected.z, 1e-3) << c.aspect;
  }
}

TEST_F(AccessoryTest, AlignUndoBringsBackTheAnglesAndUnknownIdsChangeNothing) {
  Accessory& a = Make();
  a.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {12, 30, -7}, 0, true, false, false);
  PropExtra state;
  std::string text;
  a.GetProp(15, text, &state);
  EXPECT_EQ(text, "1");
  a.SetProp(15, "0", nullptr);
  EXPECT_EQ(a.angles.x, 0);
  EXPECT_EQ(a.angles.y, 30);
  a.SetProp(15, text, &state);
  EXPECT_EQ(a.angles.x, 12);
  EXPECT_EQ(a.angles.z, -7);
  a.Update();
  a.ClearDirtyBits(~0u);
  a.SetProp(99, "5", nullptr);
  EXPECT_EQ(a.GetDirtyBits(), 0u);
}

// A model's "nocol_clothflag" part becomes a waving cloth in place of its mesh, rebuilt with
// the placement; "Wind" changes reach the running cloth, and only "static" rebuilds.
TEST_F(AccessoryTest, FlagPartsBecomeClothThatTakesTheWind) {
  Accessory& bench = Make();
  bench.Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  bench.Update();
  EXPECT_TRUE(bench.cloths.empty());
  Accessory& flag = Make();
  flag.Setup(kFlag, {100, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  flag.Update();
  ASSERT_EQ(flag.cloths.size(), 1u);
  const Cloth& cloth = *flag.cloths.front();
  EXPECT_EQ(cloth.Particles().size(), 800u);
  EXPECT_EQ(cloth.requestedMode, 0);
  // The render box reaches as far as the cloth may blow.
  EXPECT_LE(flag.GetRenderBox().minX, cloth.bounds.minX);
  EXPECT_GE(flag.GetRenderBox().maxY, cloth.bounds.maxY);
  std::vector<FoundPart> parts;
  flag.model()->Root()->FindByPrefix("nocol_clothflag", parts, Matrix::Identity, true);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts.front().part->Meshes().front()->GetMaterial()->shader, -1);

  flag.SetProp(Accessory::kWindPropId, "3", nullptr);
  EXPECT_EQ(flag.cloths.front()->requestedMode, 3);
  EXPECT_FALSE(flag.cloths.front()->settled);
  flag.ClearDirtyBits(0xFFFFFFFFu);
  flag.SetProp(Accessory::kWindPropId, "5", nullptr);
  EXPECT_NE(flag.GetDirtyBits(), 0u) << "a static flag is built again";
  flag.Update();
  EXPECT_EQ(flag.cloths.front()->mode, Cloth::kModeStatic);
  EXPECT_TRUE(flag.cloths.front()->settled);
}

}  // namespace
}  // namespace caldrix
