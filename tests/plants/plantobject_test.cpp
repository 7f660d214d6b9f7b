#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "environment/leaf.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/geometryservices.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/resmgr.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbolquad.h"
#include "plants/plantvariants.h"
#include "platform/image.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scenefixture.h"
#include "view/snap/snapgeometryservices.h"

namespace caldrix {
namespace {

constexpr const char* kFlower = "data\\plant\\flower.cxm";
constexpr const char* kShrub = "data\\plant\\shrub.cxm";

// Plants over a small library in the test's program folder: a described "flower" with a
// three-level spring variant and a summer one, and an undescribed one-part "shrub".
class PlantObjectTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutInf("data/plant/plants.inf",
           "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight\n"
           "flower.cxm\tTrvalky\tKvetina\tFlos testis\t1,2,3,4,5,6,7,8,9,10,11\t10\t24\n");
    Start();
    RegisterMaterials();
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
    SaveFlower();
    SaveShrub();
  }
  void TearDown() override {
    plants.clear();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    UnregisterMaterials();
    MaterialLibrary::TearDown();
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
  // A unit quad at height `y` of a plain opaque material.
  static std::unique_ptr<Mesh> LeafQuad(float y) {
    auto material = std::make_shared<Material>();
    material->name = "leaf";
    const std::vector<MeshVertex> vertices = {{{0, y, 0}, {0, 1, 0}, 0, 0},
                                              {{1, y, 0}, {0, 1, 0}, 1, 0},
                                              {{1, y, 1}, {0, 1, 0}, 1, 1},
                                              {{0, y, 1}, {0, 1, 0}, 0, 1}};
    return Mesh::Create(std::move(material), {0, 1, 2, 0, 2, 3}, vertices);
  }
  // A part spanning heights 0 to `height`.
  static std::unique_ptr<ModelPart> Box(const std::string& name, Model* owner, float height,
                                        uint32_t lodBit = 0) {
    auto part = std::make_unique<ModelPart>(name, owner);
    part->flags |= lodBit;
    part->AddMesh(LeafQuad(0));
    part->AddMesh(LeafQuad(height));
    return part;
  }
  void SaveFlower() {
    Model model(kFlower);
    auto root = std::make_unique<ModelPart>("", &model);
    root->AddChild(Box("plantstyle10sp_lod0", &model, 20, kPartLod0));
    root->AddChild(Box("plantstyle10sp_lod1", &model, 20, kPartLod1));
    root->AddChild(Box("plantstyle10sp_lod2", &model, 20, kPartLod2));
    root->AddChild(Box("plantstyle10su", &model, 10));
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(kFlower, nullptr));
  }
  void SaveShrub() {
    Model model(kShrub);
    auto root = std::make_unique<ModelPart>("", &model);
    root->AddChild(Box("body", &model, 30));
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(kShrub, nullptr));
  }

  Plant& Make() {
    plants.push_back(
        std::make_unique<Plant>(ObjectRef{static_cast<int32_t>(plants.size() + 1), 1}));
    return *plants.back();
  }
  static std::string Saved(Plant& plant) {
    return test::WrittenText([&](PersistStream& writer) { plant.Save(writer); });
  }
  Plant& Loaded(const std::string& text) {
    test::TextReader in(text);
    Plant& plant = Make();
    plant.Load(in.reader());
    return plant;
  }

  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
  static inline int counter = 0;
  std::vector<std::unique_ptr<Plant>> plants;
};

TEST_F(PlantObjectTest, AModelFileGivesOneVariantPerAgeAndSeason) {
  PlantVariants& entry = GetPlantModelCache().GetVariants(kFlower);
  EXPECT_EQ(entry.info.commonName, "Kvetina");
  EXPECT_EQ(entry.info.botanicalName, "Flos testis");
  EXPECT_FLOAT_EQ(entry.info.matureAge, 120);
  EXPECT_FLOAT_EQ(entry.info.matureHeight, 24);
  entry.ReadModel();
  ASSERT_EQ(entry.variants.size(), 2u);
  const PlantVariant& spring = *entry.variants[0];
  const PlantVariant& summer = *entry.variants[1];
  EXPECT_EQ(spring.age, 120);
  EXPECT_EQ(spring.seasons, kSeasonSpring);
  EXPECT_NE(spring.model->LodSet(), nullptr);
  EXPECT_EQ(summer.seasons, kSeasonSummer);
  EXPECT_EQ(summer.model->LodSet(), nullptr);
  EXPECT_FLOAT_EQ(spring.heightRatio, 1.0f);
  EXPECT_FLOAT_EQ(summer.heightRatio, 0.5f);
  // Opaque meshes draw with the plant program.
  std::vector<Mesh*> meshes;
  summer.model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes.front()->GetMaterial()->shader, kHDPlantShader);
  EXPECT_FLOAT_EQ(meshes.front()->GetMaterial()->pbr[1], 0.2f);

  const auto instance = entry.InstantiateModel(120, kSeasonSummer);
  EXPECT_EQ(instance->seasons, kSeasonSummer);
  EXPECT_FLOAT_EQ(instance->height, 12);
  // A model without variant parts is its own single variant; a missing file the default.
  PlantVariants& shrub = GetPlantModelCache().GetVariants(kShrub);
  shrub.ReadModel();
  ASSERT_EQ(shrub.variants.size(), 1u);
  EXPECT_EQ(shrub.variants[0]->age, 360);
  EXPECT_EQ(shrub.info.commonName, "shrub");
  EXPECT_FLOAT_EQ(shrub.info.matureAge, 240);
  EXPECT_EQ(&GetPlantModelCache().GetVariants("DATA\\PLANT\\SHRUB.CXM"), &shrub);
}

TEST_F(PlantObjectTest, SetupTakesThePerPlantDefaultsAndUpdatePlacesTheModel) {
  PlantDefaultsEntry* defaults = GetPlantDefaults().Get(kFlower);
  defaults->Size = "1 gal.";
  Plant& plant = Make();
  plant.Setup(kFlower, {100, 0, 50}, 6, 30);
  EXPECT_EQ(plant.PlantKey, "FLTE");
  EXPECT_EQ(plant.PlantSize, "1 gal.");
  EXPECT_EQ(plant.CustCommon, "Kvetina");
  // The tallest oldest variant is 20 of the mature 24 inches: 20 / 24 × 120 months.
  EXPECT_FLOAT_EQ(plant.StartingAge, 100);
  EXPECT_TRUE(plant.UseDefSym);
  plant.Update();
  ASSERT_NE(plant.model, nullptr);
  EXPECT_EQ(plant.model->instance->seasons, kSeasonSummer);
  // Half the mature height for the summer variant, at 100 of 120 months.
  EXPECT_FLOAT_EQ(plant.model->size.y, 10);
  const Box3 box = plant.model->model()->GetBounds();
  EXPECT_NEAR(box.minY, 6, 1e-3);
  EXPECT_NEAR(plant.topHeight, 16, 1e-3);
  EXPECT_NEAR(plant.baseElevation, 0, 1e-3);
  ASSERT_NE(plant.symbolQuad, nullptr);
  EXPECT_NEAR(plant.symbolQuad->centre.y, 16, 1e-3);

  // The same values again change nothing that needs a rebuild.
  PlantModelRef* before = plant.model.get();
  plant.Setup(kFlower, {100, 0, 50}, 6, 30);
  EXPECT_EQ(plant.model.get(), before);
  // Spring takes the three-level variant.
  plant.Season = 2;
  plant.Update();
  EXPECT_EQ(plant.model->instance->seasons, kSeasonSpring);
  EXPECT_FLOAT_EQ(plant.model->size.y, 20);
}

// In the materials list a plant is one line by count under the plants, named by the names
// the materials-list options ask for, joined in their order.
TEST_F(PlantObjectTest, TheMaterialsListNamesAPlantAsTheOptionsAsk) {
  Settings settings;
  Plant& plant = Make();
  plant.Setup(kFlower, {100, 0, 50}, 6, 30);
  plant.CustBot = "Flos testis";
  plant.PlantSize = "1 gal.";
  CreatorRegistry registry;
  ObjectTable table{registry};
  SetObjectTable(&table);
  test::RecordingHost host;
  Scene scene(table.AllocHandle(), &host);
  scene.AddObject(&plant);
  struct Case {
    uint32_t options;
    const char* name;
  };
  for (const Case& c :
       {Case{0x1, ""}, Case{0x4, "Kvetina"}, Case{0x3C, "Kvetina - Flos testis - FLTE - 1 gal."},
        Case{0x28, "Flos testis - 1 gal."}}) {
    SCOPED_TRACE(c.options);
    settings.ML_Options = c.options;
    MaterialList list;
    PriceList prices;
    CompileMaterialsList(scene, 1, prices, list);
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups[0].groupId, 6044);
    ASSERT_EQ(list.groups[0].items.size(), 1u);
    const MaterialListItem& item = list.groups[0].items[0];
    EXPECT_EQ(item.captionId, 6095);
    EXPECT_EQ(item.source, c.name);
    EXPECT_EQ(item.quantity, 1.0f);
    EXPECT_EQ(item.unitKind, 0);
  }
  scene.RemoveObject(&plant);
  SetObjectTable(nullptr);
}

TEST_F(PlantObjectTest, ASavedPlantLoadsBackAndSavesIdentically) {
  Plant& plant = Make();
  plant.Setup(kShrub, {10, 0, 20}, 0, 45);
  plant.CustCommon = "Můj keř\nwith a second line";
  plant.PlantKey = "MK";
  plant.Season = 3;
  plant.Seed = 7;
  plant.SymScale = 80;
  plant.Angles = {1, 45, 2};
  plant.Update();
  const std::string text = Saved(plant);
  EXPECT_NE(text.find("CustCommon=Můj keř"), std::string::npos);
  EXPECT_EQ(text.find("second line"), std::string::npos);
  Plant& back = Loaded(text);
  back.Update();
  EXPECT_EQ(Saved(back), text);
  EXPECT_EQ(back.GetModelPath(), kShrub);
  EXPECT_EQ(back.Season, 3);
  EXPECT_EQ(back.Seed, 7);
}

TEST_F(PlantObjectTest, LoadingMendsMissingAndOddValues) {
  Plant& plant = Loaded(
      "Version=102\nStartingAge=1\nCustCommon=\nSymbol=data\\symbol\\gone.tga\nUseDefSym=0\n"
      "Path=data\\plant\\shrub.cxm\nPos=1,2,3\nSeason=7\nSeed=4294967295\nWidth=5\nHeight=9\n");
  EXPECT_FLOAT_EQ(plant.StartingAge, 3);
  EXPECT_EQ(plant.CustCommon, "shrub");
  EXPECT_TRUE(plant.UseDefSym);
  EXPECT_EQ(plant.Seed, -1);
  EXPECT_EQ(plant.GetSeasonBits(), kSeasonSummer);
  EXPECT_FLOAT_EQ(plant.Pos.x, 1);
  EXPECT_NE(Saved(plant).find("Seed=-1"), std::string::npos);
  // A record without a plant file shows the starter plant.
  Plant& bare = Loaded("Pos=5,0,5\n");
  EXPECT_EQ(bare.GetModelPath(), Plant::kDefaultPlantPath);
}

TEST_F(PlantObjectTest, PropertyEditsFollowTheirRulesAndUndoWhole) {
  Plant& plant = Make();
  plant.Setup(kShrub, {0, 0, 0}, 0, 0);
  plant.SetProp(Plant::kStartAgePropId, "0.1", nullptr);
  EXPECT_FLOAT_EQ(plant.StartingAge, 3);
  EXPECT_FLOAT_EQ(GetPlantDefaults().Get(kShrub)->StartAge, 3);
  plant.Angles = {5, 30, 7};
  PropExtra extra;
  std::string value;
  plant.GetProp(Plant::kAlignPropId, value, &extra);
  plant.SetProp(Plant::kAlignPropId, "1", nullptr);
  EXPECT_FLOAT_EQ(plant.Angles.x, 0);
  EXPECT_FLOAT_EQ(plant.Angles.y, 30);
  plant.SetProp(Plant::kAlignPropId, value, &extra);
  EXPECT_FLOAT_EQ(plant.Angles.x, 5);
  EXPECT_FLOAT_EQ(plant.Angles.z, 7);
  plant.SetProp(Plant::kKeyPropId, "\n", nullptr);
  EXPECT_EQ(plant.PlantKey, "");
  plant.SetProp(Plant::kNamesPropId, "Nový\n\nx\ny", nullptr);
  EXPECT_EQ(plant.CustCommon, "Nový");
  EXPECT_EQ(GetPlantDefaults().Get(kShrub)->Common, "Nový");
  plant.SetProp(Plant::kNamesPropId, "only\ntwo", nullptr);
  EXPECT_EQ(plant.CustCommon, "Nový");

  // Another plant, then undone: every value the change replaced comes back.
  PropExtra before;
  plant.GetProp(Plant::kModelPropId, value, &before);
  plant.SetProp(Plant::kModelPropId, kFlower, nullptr);
  EXPECT_EQ(plant.GetModelPath(), kFlower);
  EXPECT_EQ(plant.PlantKey, "FLTE");
  plant.SetProp(Plant::kModelPropId, value, &before);
  EXPECT_EQ(plant.GetModelPath(), kShrub);
  EXPECT_EQ(plant.PlantKey, "");
  EXPECT_EQ(plant.CustCommon, "Nový");
  EXPECT_FLOAT_EQ(plant.StartingAge, 3);
}

TEST_F(PlantObjectTest, ScalingChangesTheStartAgeWithinItsLimits) {
  Plant& plant = Make();
  plant.Setup(kShrub, {10, 0, 0}, 0, 0);
  plant.StartingAge = 700;
  plant.ScaleAbout(Matrix::Identity, {0, 0, 0}, {10, 0, 0}, plant.GetScale(), {1, 1, 1});
  EXPECT_FLOAT_EQ(plant.StartingAge, 1200);
  EXPECT_FLOAT_EQ(plant.Pos.x, 20);
  EXPECT_FLOAT_EQ(GetPlantDefaults().Get(kShrub)->StartAge, 1200);
}

// A picture plant is an upright card of its picture, one unit tall on the ground and seen from
// both sides, as wide as the picture is against its height: a picture padded to a power of two
// shows only its own part, and one stretched to it keeps its proportions. Placed, it stands as
// tall as the plant, faces the camera whatever its heading and tilt, and is never tilted.
TEST_F(PlantObjectTest, APicturePlantIsAnUprightCardOfItsPicture) {
  const struct {
    const char* path;
    int width, height;
    float halfWidth, u0, v0;
  } cases[] = {
      {"data\\plant\\wide.png", 200, 100, 1.0f, (1.0f - 200.0f / 256.0f) / 2,
       (1.0f - 100.0f / 128.0f) / 2},
      {"data\\plant\\tall.png", 64, 128, 0.25f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    platform::Image image(c.width, c.height);
    image.Fill({40, 160, 60, 255});
    const std::vector<uint8_t> png = image.Encode("png");
    std::string relative = c.path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    Put(relative, std::string(png.begin(), png.end()));
    PlantVariants& entry = GetPlantModelCache().GetVariants(c.path);
    ASSERT_EQ(entry.info.kind, kPlantPicture);
    const auto instance = entry.InstantiatePicture();
    std::vector<Mesh*> meshes;
    instance->model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    ASSERT_EQ(meshes.size(), 1u);
    const MeshGeometry& quad = meshes[0]->Geometry();
    EXPECT_EQ(quad.indices.size(), 12u);  // both faces
    EXPECT_EQ(meshes[0]->GetMaterial()->shader, kPictureShader);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 1e9f, minV = 1e9f;
    for (const MeshVertex& v : quad.vertices) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxY = std::max(maxY, v.position.y);
      minU = std::min(minU, v.u);
      minV = std::min(minV, v.v);
      EXPECT_FLOAT_EQ(v.position.z, 0.0f);
    }
    EXPECT_NEAR(minX, -c.halfWidth, 1e-5);
    EXPECT_NEAR(maxX, c.halfWidth, 1e-5);
    EXPECT_NEAR(minY, 0.0f, 1e-5);
    EXPECT_NEAR(maxY, 1.0f, 1e-5);
    EXPECT_NEAR(minU, c.u0, 1e-5);
    EXPECT_NEAR(minV, c.v0, 1e-5);
    EXPECT_NEAR(instance->size.x, 2 * c.halfWidth, 1e-5);
    EXPECT_FLOAT_EQ(instance->size.y, 1.0f);

    Plant& plant = Make();
    plant.Setup(c.path, {100, 0, 50}, 0, 30);
    plant.Angles.x = 20;
    plant.AlignToTerrainOn = true;
    plant.Update();
    const Box3 box = plant.model->model()->GetBounds();
    EXPECT_NEAR(box.minY, 0, 1e-3);
    EXPECT_NEAR(box.maxY - box.minY, plant.model->size.y, 1e-2);
    EXPECT_GT(plant.model->size.y, 1.0f);
    for (const Point3& forward : {Point3{1, 0, 0}, Point3{0, 0, -1}, Point3{0.6f, -0.3f, 0.8f}}) {
      plant.model->UpdateTransform(GetHeadingXZ(forward));
      Point3 facing{0, 0, -1};
      plant.model->model()->Root()->local.TransformNormal(facing, true);
      Point3 flat{forward.x, 0, forward.z};
      flat.Normalize();
      EXPECT_NEAR(std::fabs(Dot(facing, flat)), 1.0f, 1e-4) << forward.x << "," << forward.z;
      EXPECT_NEAR(facing.y, 0.0f, 1e-5);
    }
  }
}

TEST_F(PlantObjectTest, TheSymbolIsPickedByItsBoxFromAbove) {
  PlantSymbolQuad quad;
  quad.Build({0, 10, 0}, 20, 0.5f, nullptr, {1, 1, 1, 1});
  Plant& plant = Make();
  PickRecord corner({9.5f, 100, 9.5f}, {9.5f, -100, 9.5f}, 0);
  quad.Pick(corner, &plant);
  EXPECT_TRUE(corner.hit);
  EXPECT_NEAR(corner.hitPoint.y, 10, 1e-4);
  PickRecord level({-50, 10, 0}, {50, 10, 0}, 0);
  quad.Pick(level, &plant);
  EXPECT_FALSE(level.hit);
  PickRecord outside({11, 100, 0}, {11, -100, 0}, 0);
  quad.Pick(outside, &plant);
  EXPECT_FALSE(outside.hit);
}

// In the perspective view a plant that covers at most 1 % of the view is picked anywhere over
// its screen rectangle (at its box's centre), a larger one only on its meshes; a changed
// season (notification 4) rebuilds the plant.
TEST_F(PlantObjectTest, ASmallPlantIsPickedByItsScreenRectangle) {
  Plant& plant = Make();
  plant.Setup(kShrub, {0, 0, 0}, 0, 0);
  plant.Update();
  ASSERT_NE(plant.model, nullptr);
  const Box3 box = plant.model->model()->GetBounds();
  const Point3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                      (box.minZ + box.maxZ) / 2};
  SnapGeometryServices geometry;
  SetGeometryServices(&geometry);
  const PassRect viewport{0, 0, 800, 600};
  for (const float distance : {3000.0f, 40.0f}) {
    SCOPED_TRACE(distance);
    RenderPassParams params;
    params.rect = &viewport;
    const Point3 eye{centre.x, centre.y, centre.z - distance};
    params.camera.view.SetLookAt(eye, centre, {0, 1, 0});
    params.camera.world = params.camera.view;
    params.camera.world.Invert();
    params.projection.SetPerspective(1.0471976f, 800.0f / 600.0f, 1.0f, 48000.0f);
    RenderPass pass(params);
    CurrentPassForReading reading(&pass);
    const bool small = distance > 1000.0f;
    EXPECT_EQ(plant.IsSmallInView(pass), small);
    // Level with the centre: the plant's flat leaves are edge-on and cannot be hit.
    PickRecord pick(eye, {centre.x, centre.y, centre.z + 100}, 0, nullptr, nullptr, nullptr, 1);
    plant.Pick(pick);
    EXPECT_EQ(pick.hit, small);
    if (pick.hit) {
      EXPECT_EQ(pick.hitObject, &plant);
      EXPECT_NEAR(pick.hitPoint.y, centre.y, 1e-3f);
    }
  }
  SetGeometryServices(nullptr);

  plant.ClearDirtyBits(~0u);
  plant.OnNotify(5);
  EXPECT_EQ(plant.GetDirtyBits(), 0u);
  plant.OnNotify(Plant::kNotifySeasonChanged);
  EXPECT_NE(plant.GetDirtyBits() & Object::kDirtyFull, 0u);
}

TEST_F(PlantObjectTest, TheTemplateGivesNewPlantsTheirSymbolChoices) {
  std::vector<Prop>& props = GetPlantTemplate();
  const int model = FindPropIndex(props, Plant::kModelPropId);
  ASSERT_GE(model, 0);
  EXPECT_EQ(props[static_cast<size_t>(model)].value, Plant::kDefaultPlantPath);
  ASSERT_GE(FindPropIndex(props, Plant::kRandomHeadingPropId), 0);
  const int transparency = FindPropIndex(props, Plant::kSymTranspPropId);
  ASSERT_GE(transparency, 0);
  props[static_cast<size_t>(transparency)].value = "40";
  Plant& plant = Make();
  plant.Setup(kShrub, {0, 0, 0}, 0, 0);
  EXPECT_FLOAT_EQ(plant.SymTransp, 40);
  props[static_cast<size_t>(transparency)].value = "0";
}

// Trees grown from a seed and shown in autumn drop leaves in the walkthrough while falling
// leaves are on; other plants and other times drop none.
Model* TrunkTree(std::string_view, float, uint32_t, uint32_t) {
  Model* model = CreatePlantModel("tree");
  auto part = std::make_unique<ModelPart>("trunk", model);
  for (float y : {0.0f, 120.0f}) {
    auto material = std::make_shared<Material>();
    const std::vector<MeshVertex> vertices = {{{-30, y, -30}, {0, 1, 0}, 0, 0},
                                              {{30, y, -30}, {0, 1, 0}, 1, 0},
                                              {{30, y, 30}, {0, 1, 0}, 1, 1},
                                              {{-30, y, 30}, {0, 1, 0}, 0, 1}};
    part->AddMesh(Mesh::Create(std::move(material), {0, 1, 2, 0, 2, 3}, vertices));
  }
  auto root = std::make_unique<ModelPart>("", model);
  root->AddChild(std::move(part));
  model->SetRootPart(std::move(root));
  return model;
}

// The name of the part the next tree grown by NamedTree holds: what its seed file says.
std::string& GrownPartName() {
  static std::string name;
  return name;
}

Model* NamedTree(std::string_view, float, uint32_t, uint32_t) {
  Model* model = TrunkTree({}, 0, 0, 0);
  auto root = std::make_unique<ModelPart>("", model);
  root->AddChild(std::make_unique<ModelPart>(GrownPartName(), model));
  model->SetRootPart(std::move(root));
  return model;
}

std::vector<std::shared_ptr<Model>> OneFallingLeaf(std::string_view, float) {
  auto leaf = std::make_shared<Model>("leaf");
  leaf->Clear();
  return {leaf};
}

TEST_F(PlantObjectTest, AutumnSeedTreesDropLeavesInTheWalkthrough) {
  CreatorRegistry registry;
  ASSERT_TRUE(RegisterObjectTypes(registry));
  registry.AttachFactory(Plant::TypeId, &GetCreatorPlant());
  registry.AttachFactory(Leaf::TypeId, &GetCreatorLeaf());
  ObjectTable table{registry};
  SetObjectTable(&table);
  BasicSceneServices services;
  SetSceneServices(&services);
  PlantModelHooks hooks;
  hooks.getTreeModel = &TrunkTree;
  hooks.getFallLeafModels = &OneFallingLeaf;
  SetPlantModelHooks(hooks);
  Settings settings;
  GetRenderInputs().animationClock = 50.0f;

  struct Case {
    const char* path;
    int32_t season;  // 3 summer, 4 fall
    bool walkthrough;
    bool leavesOn;
    size_t leaves;
  } cases[] = {
      {"data\\hdplant\\form\\elm.hdt", 4, true, true, 1},
      {"data\\hdplant\\form\\elm.hdt", 3, true, true, 0},
      {"data\\hdplant\\form\\elm.hdt", 4, false, true, 0},
      {"data\\hdplant\\form\\elm.hdt", 4, true, false, 0},
      {kShrub, 4, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " season " + std::to_string(c.season));
    services.walkthrough = c.walkthrough;
    settings.FallingLeavesEnabled = c.leavesOn;
    auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
    ASSERT_NE(plant, nullptr);
    plant->Setup(c.path, {100, 0, 50}, 0, 0);
    plant->Season = c.season;
    plant->Update();
    plant->PostUpdate();
    ASSERT_EQ(services.effects.size(), c.leaves);
    if (c.leaves > 0) {
      auto* leaf = dynamic_cast<Leaf*>(table.Resolve(services.effects[0].first, kEffectTypeId));
      ASSERT_NE(leaf, nullptr);
      EXPECT_EQ(leaf->owner, plant->handle);
      EXPECT_GE(plant->nextLeafTime, 50.5f);
      EXPECT_LE(plant->nextLeafTime, 52.0f);
      // A rebuild takes the leaves in the air away.
      plant->Update();
      EXPECT_EQ(table.Resolve(services.effects[0].first, kEffectTypeId), nullptr);
    }
    services.effects.clear();
    table.QueueDelete(plant);
    table.FlushDeletes();
  }
  GetRenderInputs().animationClock = 0.0f;
  SetPlantModelHooks({});
  SetSceneServices(nullptr);
  SetObjectTable(nullptr);
}

// How many trees the hooks grew.
int& TreesGrown() {
  static int grown = 0;
  return grown;
}

Model* CountedTree(std::string_view path, float age, uint32_t seasons, uint32_t variation) {
  ++TreesGrown();
  return TrunkTree(path, age, seasons, variation);
}

// A pine grows from one style all year; a maple's spring and summer come from the same styles.
uint32_t SeasonsOfTheStyles(std::string_view path, float, uint32_t seasons) {
  if (path.find("pine") != std::string_view::npos)
    return kSeasonWinter | kSeasonSpring | kSeasonSummer | kSeasonFall;
  if (seasons == kSeasonSpring || seasons == kSeasonSummer) return kSeasonSpring | kSeasonSummer;
  return seasons;
}

std::vector<std::shared_ptr<Model>> BroadleafFallingLeaf(std::string_view path, float age) {
  if (path.find("pine") != std::string_view::npos) return {};
  return OneFallingLeaf(path, age);
}

// A seed grows one tree for all the seasons it grows from the same styles: the four seasons of
// a library preview grow one pine and three maples (spring and summer alike), and falling
// leaves stay with the maple's own autumn tree.
TEST_F(PlantObjectTest, SeasonsGrownFromTheSameStylesShareOneTree) {
  PlantModelHooks hooks;
  hooks.getTreeModel = &CountedTree;
  hooks.getFallLeafModels = &BroadleafFallingLeaf;
  hooks.getTreeSeasons = &SeasonsOfTheStyles;
  SetPlantModelHooks(hooks);
  const struct {
    const char* path;
    int trees;
  } cases[] = {{"data\\hdplant\\form\\pine.hdt", 1}, {"data\\hdplant\\form\\maple.hdt", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TreesGrown() = 0;
    for (uint32_t season : {kSeasonSummer, kSeasonFall, kSeasonWinter, kSeasonSpring}) {
      PlantModelRef variant(c.path, 360.0f, season, 0);
      ASSERT_NE(variant.model(), nullptr);
      EXPECT_EQ(variant.instance->fallLeaves.empty(), season != kSeasonFall || c.trees == 1)
          << season;
    }
    EXPECT_EQ(TreesGrown(), c.trees);
    // Placed plants of the same age ask again: nothing more grows.
    PlantModelRef spring(c.path, 360.0f, kSeasonSpring, 0);
    EXPECT_EQ(TreesGrown(), c.trees);
  }
  GetPlantModelCache().Clear();
  SetPlantModelHooks({});
}

// The registry of the models the purge test makes, as the application registers its models.
ResMgr*& PurgedPlantModels() {
  static ResMgr* models = nullptr;
  return models;
}

Model* RegisteredPlantModel(std::string_view prefix) {
  static int made = 0;
  auto* model = new Model(std::string(prefix) + std::to_string(++made));
  model->Clear();
  PurgedPlantModels()->Add(model);
  return model;
}

// The cache purge lets go of grown trees that no plant uses any more: while a plant shows the
// tree it stays; once the plant is gone the registry's purge frees the plant's copy, the plant
// cache drops the tree's variant and the next registry purge frees the tree itself.
TEST_F(PlantObjectTest, ThePurgeLetsGoOfTreesNoPlantUses) {
  PlantModelHooks hooks;
  hooks.createModel = &RegisteredPlantModel;
  hooks.getTreeModel = &CountedTree;
  SetPlantModelHooks(hooks);
  ResMgr models;
  PurgedPlantModels() = &models;
  const std::string seed = "data\\hdplant\\form\\oak.hdt";
  {
    PlantModelRef shown(seed, 360.0f, kSeasonSummer, 0);
    ASSERT_NE(shown.model(), nullptr);
    models.Purge();
    EXPECT_EQ(GetPlantModelCache().PurgeSeedVariants(), 0u);
    EXPECT_EQ(GetPlantModelCache().GetVariants(seed).variants.size(), 1u);
  }
  models.Purge();
  EXPECT_EQ(GetPlantModelCache().PurgeSeedVariants(), 1u);
  EXPECT_TRUE(GetPlantModelCache().GetVariants(seed).variants.empty());
  models.Purge();
  EXPECT_EQ(models.Count(), 0);
  // Model files keep their variants: they are read once.
  {
    PlantModelRef shrub(kShrub, 360.0f, kSeasonSummer, 0);
    models.Purge();
    const size_t shrubVariants = GetPlantModelCache().GetVariants(kShrub).variants.size();
    GetPlantModelCache().PurgeSeedVariants();
    EXPECT_EQ(GetPlantModelCache().GetVariants(kShrub).variants.size(), shrubVariants);
  }
  GetPlantModelCache().Clear();
  for (int pass = 0; pass < 3; ++pass) models.Purge();
  PurgedPlantModels() = nullptr;
  SetPlantModelHooks({});
}

// A seed file written over an older one: placed plants of that seed grow the new tree, plants
// of other files keep theirs.
TEST_F(PlantObjectTest, PlantsOfAReplacedSeedFileShowTheNewTree) {
  PlantModelHooks hooks;
  hooks.getTreeModel = &NamedTree;
  SetPlantModelHooks(hooks);
  const std::string seed = "data\\hdplant\\form\\birch.hdt";
  const auto grown = [](Plant& plant) {
    Model* model = plant.model ? plant.model->model() : nullptr;
    if (!model || !model->Root() || model->Root()->Children().empty()) return std::string();
    return model->Root()->Children().front()->name;
  };
  GrownPartName() = "old";
  Plant& birch = Make();
  birch.Setup(seed, {0, 0, 0}, 0, 0);
  birch.Update();
  Plant& shrub = Make();
  shrub.Setup(kShrub, {100, 0, 0}, 0, 0);
  shrub.Update();
  Model* shrubModel = shrub.model->model();
  ASSERT_EQ(grown(birch), "old");

  GrownPartName() = "new";
  GetPlantModelCache().Refresh(seed);
  for (Plant* plant : {&birch, &shrub}) plant->OnModelFileChanged("data\\hdplant\\form\\BIRCH.hdt");
  birch.Update();
  shrub.Update();
  EXPECT_EQ(grown(birch), "new");
  EXPECT_EQ(birch.model->path, MakeRelativeDataPath(seed));
  EXPECT_NE(birch.symbolModel, nullptr);
  EXPECT_EQ(shrub.model->model(), shrubModel);
  SetPlantModelHooks({});
}

// Every placed plant names its symbol by its file's time: the time is read once per reading of
// the file, and again once the file is written anew.
TEST_F(PlantObjectTest, APlantFileIsTimedOncePerReading) {
  PlantVariants& entry = GetPlantModelCache().GetVariants(kShrub);
  const std::string file = MakeRelativeDataPath(kShrub);
  const uint64_t first = entry.FileTimeOf(file);
  ASSERT_NE(first, 0u);
  const auto native = NativeFromPortable(GetFullDataPath(file));
  ASSERT_TRUE(native.has_value());
  std::filesystem::last_write_time(
      *native, std::filesystem::last_write_time(*native) - std::chrono::hours(5));
  EXPECT_EQ(entry.FileTimeOf(file), first);
  GetPlantModelCache().Refresh(kShrub);
  const uint64_t written = entry.FileTimeOf(file);
  EXPECT_NE(written, first);
  EXPECT_EQ(written, GetSuperFileMgr()->GetFileTime(file));
}

}  // namespace
}  // namespace caldrix
