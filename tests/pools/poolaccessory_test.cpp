#include "pools/poolaccessory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lights/light.h"
#include "models/modelcache.h"
#include "models/modeltest.h"
#include "objects/objectsfixture.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "pools/poollight.h"

namespace caldrix {
namespace {

constexpr const char* kSteps = "data\\pool\\accessory\\steps.cxm";
constexpr const char* kSpa = "data\\pool\\accessory\\spa.cxm";
constexpr const char* kShort = "data\\pool\\accessory\\short.cxm";
constexpr const char* kLamp = "data\\pool\\light\\lamp.cxm";

// Pool accessories and lights over a small model cache: steps without water, a spa whose
// water part is "POOL_water" (letter case mixed), and a model whose part is only "poo".
class PoolAccessoryTest : public test::ModelLibrary {
 protected:
  void SetUp() override {
    ModelLibrary::SetUp();
    std::filesystem::create_directories(programNative() / "data" / "pool" / "accessory");
    std::filesystem::create_directories(programNative() / "data" / "pool" / "light");
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto instance = std::make_unique<Model>(std::string(path) + "|" +
                                              std::to_string(instances.size()));
      instance->CopyFrom(*Source(path));
      instances.push_back(std::move(instance));
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
    SaveModel(kSteps, "");
    SaveModel(kSpa, "POOL_water");
    SaveModel(kShort, "poo");
    SaveModel(kLamp, "");
  }
  void TearDown() override {
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    ClearPropTemplates();
    ModelLibrary::TearDown();
  }
  static Model* Source(std::string_view path) {
    auto& slot = sources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  // A 40-inch body with an extra flat part `extra` on top (a water candidate).
  void SaveModel(const std::string& path, const std::string& extra) {
    Model model(path);
    auto root = Part("", &model);
    auto body = Part("body", &model);
    body->AddMesh(Quad(NamedMaterial("tile"), 0));
    body->local.ScaleXYZ(40, 20, 40);
    root->AddChild(std::move(body));
    if (!extra.empty()) {
      auto part = Part(extra, &model);
      part->AddMesh(Quad(NamedMaterial("water"), 18));
      part->local.ScaleXYZ(40, 1, 40);
      root->AddChild(std::move(part));
    }
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }
  PoolAccessory& Place(const char* path) {
    accessories.push_back(std::make_unique<PoolAccessory>(
        ObjectRef{static_cast<int32_t>(accessories.size() + 1), 1}));
    PoolAccessory& a = *accessories.back();
    a.Setup(path, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, true);
    a.Update();
    return a;
  }
  static std::vector<int32_t> Ids(const std::vector<Prop>& props) {
    std::vector<int32_t> ids;
    for (const Prop& p : props) ids.push_back(p.id);
    return ids;
  }

  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
  std::vector<std::unique_ptr<PoolAccessory>> accessories;
};

// "pool" parts in any letter case are water with the accessory's effect; "poo" is not one,
// and effect 0 builds no water although the part is there.
TEST_F(PoolAccessoryTest, PoolPartsAreWaterWithTheAccessorysEffect) {
  struct Case {
    const char* path;
    int32_t effect;
    bool poolPart;
    size_t waters;
  };
  for (const Case& c : {Case{kSpa, 3, true, 1}, Case{kSpa, 0, true, 0}, Case{kShort, 3, false, 0},
                        Case{kSteps, 3, false, 0}}) {
    PoolAccessory& a = Place(c.path);
    a.waterEffect = c.effect;
    a.Update();
    EXPECT_EQ(a.hasPoolPart, c.poolPart) << c.path << " " << c.effect;
    EXPECT_EQ(a.water.Size(), c.waters) << c.path << " " << c.effect;
  }
}

// The list: the pool chooser, no aligning, the water rows right after the elevation.
TEST_F(PoolAccessoryTest, TheListOffersTheWaterRowsAfterTheElevation) {
  PoolAccessory& a = Place(kSpa);
  std::vector<Prop> props;
  a.GetProps(props);
  EXPECT_EQ(props.front().id, PoolAccessory::kTitleRow);
  const std::vector<int32_t> ids = Ids(props);
  EXPECT_EQ(FindPropIndex(props, Accessory::kAlignPropId), -1);
  const int elevation = FindPropIndex(props, Accessory::kElevationPropId);
  ASSERT_GE(elevation, 0);
  EXPECT_EQ(ids[static_cast<size_t>(elevation) + 1], PoolAccessory::kWaterEffectRow);
  EXPECT_EQ(ids[static_cast<size_t>(elevation) + 2], PoolAccessory::kAddSteamRow);
  const Prop& model = props[static_cast<size_t>(FindPropIndex(props, Accessory::kModelPropId))];
  EXPECT_EQ(model.unit, PoolAccessory::kLibraryFolder);
  a.SetProp(PoolAccessory::kWaterEffectRow, "9", nullptr);
  EXPECT_EQ(a.waterEffect, 5);
  a.SetProp(PoolAccessory::kAddSteamRow, "1", nullptr);
  std::string value;
  a.GetProp(PoolAccessory::kAddSteamRow, value, nullptr);
  EXPECT_EQ(value, "1");

  // The creation rows have no water rows and no aligning.
  PoolAccessory::BuildPropTemplate();
  const std::vector<Prop>& defaults = GetPropTemplate(PoolAccessory::TypeId);
  EXPECT_EQ(FindPropIndex(defaults, PoolAccessory::kWaterEffectRow), -1);
  EXPECT_EQ(FindPropIndex(defaults, Accessory::kAlignPropId), -1);
  EXPECT_EQ(GetPropValueText(defaults, Accessory::kModelPropId), PoolAccessory::kDefaultModelPath);
}

// Saved keys come back; a design without "WaterEffect" loads effect 3 and "AdvRefl" of older
// files is read past.
TEST_F(PoolAccessoryTest, KeysReadBackAndOldFilesLoad) {
  PoolAccessory& a = Place(kSpa);
  a.waterEffect = 5;
  a.addSteam = true;
  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    a.Save(writer);
  }
  std::vector<std::string> lines = test::LinesOf(stream);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "PAFileVersion=101");
  const auto load = [](const std::vector<std::string>& keys) {
    auto b = std::make_unique<PoolAccessory>(ObjectRef{90, 1});
    DynMemStream in;
    for (const std::string& line : keys) in.WriteLine(line);
    in.Seek(0);
    PersistStream reader(&in, PersistStream::kRead);
    b->Load(reader);
    return b;
  };
  std::unique_ptr<PoolAccessory> same = load(lines);
  EXPECT_EQ(same->waterEffect, 5);
  EXPECT_TRUE(same->addSteam);
  std::vector<std::string> old;
  for (const std::string& line : lines)
    if (line.rfind("WaterEffect=", 0) != 0 && line.rfind("AddSteam=", 0) != 0) old.push_back(line);
  old.push_back("AdvRefl=1");
  std::unique_ptr<PoolAccessory> older = load(old);
  EXPECT_EQ(older->waterEffect, PoolAccessory::kDefaultWaterEffect);
  EXPECT_FALSE(older->addSteam);
}

// A pool light always sticks to surfaces, even after the switch was turned off and another
// model picked; its list has no switch, its creation rows do; both "Version" keys are written.
TEST_F(PoolAccessoryTest, APoolLightSticksToSurfaces) {
  PoolLight light(ObjectRef{50, 1});
  EXPECT_TRUE(light.snapToSurf);
  EXPECT_FALSE(light.alignToTerrain);
  light.Accessory::Setup(kLamp, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, true);
  light.snapToSurf = false;
  light.SetModel(kSteps);
  EXPECT_TRUE(light.snapToSurf);
  std::vector<Prop> props;
  light.GetProps(props);
  EXPECT_EQ(props.front().id, PoolLight::kTitlePropId);
  EXPECT_EQ(FindPropIndex(props, Accessory::kSnapPropId), -1);
  PoolLight::BuildPropTemplate();
  EXPECT_EQ(GetPropValueText(GetPropTemplate(PoolLight::TypeId), Accessory::kModelPropId),
            PoolLight::kDefaultModelPath);

  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    light.Save(writer);
  }
  int versions = 0;
  std::string last;
  for (const std::string& line : test::LinesOf(stream)) {
    if (line.rfind("Version=", 0) == 0) {
      ++versions;
      last = line;
    }
  }
  EXPECT_GE(versions, 2);
  EXPECT_EQ(last, "Version=300");
}

}  // namespace
}  // namespace caldrix
