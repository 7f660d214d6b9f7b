#include "lights/light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lights/lightfixture.h"
#include "lights/lighttool.h"
#include "lights/streetlight.h"
#include "models/model.h"
#include "objects/objectsfixture.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "render/pathtracer/scene/ptscene.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scenefixture.h"

namespace caldrix {
namespace {

class LightTest : public test::LightLibrary {
 protected:
  void TearDown() override {
    lights.clear();
    LightLibrary::TearDown();
  }
  template <class T = Light>
  T& Make() {
    lights.push_back(std::make_unique<T>(ObjectRef{static_cast<int32_t>(lights.size() + 1), 1}));
    return static_cast<T&>(*lights.back());
  }
  // A light placed from its tool's settings with `model`, updated.
  template <class T = Light>
  T& Place(const std::string& model) {
    std::vector<Prop> props = AddLightTool().GetDefaultProps();
    SetPropValue(props, Accessory::kModelPropId, model);
    T& light = Make<T>();
    light.Setup({10, 0, 20}, props);
    light.Update();
    return light;
  }
  static void SetPropValue(std::vector<Prop>& props, int32_t id, const std::string& value) {
    const int index = FindPropIndex(props, id);
    ASSERT_GE(index, 0);
    props[static_cast<size_t>(index)].value = value;
  }
  static std::vector<std::string> Saved(Light& light) {
    DynMemStream stream;
    {
      PersistStream writer(&stream, PersistStream::kWrite);
      light.Save(writer);
    }
    return test::LinesOf(stream);
  }
  template <class T = Light>
  T& Loaded(const std::vector<std::string>& lines) {
    auto in = test::StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    T& light = Make<T>();
    light.Load(reader);
    light.Update();
    return light;
  }
  static std::vector<std::string> LightKeys(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& line : lines) {
      if (line == "Version=102") on = true;
      if (on) out.push_back(line);
    }
    return out;
  }
  std::vector<std::unique_ptr<Light>> lights;
};

// The tool's settings: the garden light's title and model, no align-to-terrain row, the light
// rows with their template values (no soft-edge row).
TEST_F(LightTest, TemplateOfTheLightTool) {
  const std::vector<Prop>& props = AddLightTool().GetDefaultProps();
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front().id, Light::kTitlePropId);
  EXPECT_EQ(props.front().value, "Přidat objekt: Zahradní světlo");
  ASSERT_NE(RowOf(props, Accessory::kModelPropId), nullptr);
  EXPECT_EQ(RowOf(props, Accessory::kModelPropId)->value, "data\\light\\Light174.cxm");
  EXPECT_EQ(RowOf(props, Accessory::kModelPropId)->unit, "data\\light\\");
  EXPECT_EQ(RowOf(props, Accessory::kAlignPropId), nullptr);
  EXPECT_EQ(RowOf(props, LightSource::kPenumbraId), nullptr);
  EXPECT_EQ(RowOf(props, LightSource::kBrightnessId)->value, "300.000000");
  EXPECT_EQ(RowOf(props, LightSource::kOnTimeId)->value, "2");
  EXPECT_EQ(RowOf(props, LightSource::kIesPathId)->value,
            "data\\light\\profile\\Light Profile14.dds");
  EXPECT_EQ(RowOf(props, LightSource::kProfileGroupId)->unit, "Light");
  AddLightTool tool;
  EXPECT_EQ(tool.GetObjectTypeId(), Light::TypeId);
  EXPECT_EQ(tool.GetCommandId(), 1517);
  // The shipped starter lamp exists.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "light" /
                                      "Light174.cxm"));
}

// A placed light's page: its title, the light rows (with the soft edge) right before the size
// group, and size sliders up to 120 inches.
TEST_F(LightTest, PageRowsStandBeforeTheSizes) {
  Light& light = Place(kLamp);
  std::vector<Prop> props;
  light.GetProps(props);
  EXPECT_EQ(props.front().value, "Upravit objekt: Zahradní světlo");
  const int brightness = FindPropIndex(props, LightSource::kBrightnessId);
  const int offset = FindPropIndex(props, LightSource::kEffectOffsetId);
  const int sizes = FindPropIndex(props, Accessory::kSizeGroupId);
  ASSERT_GE(brightness, 0);
  ASSERT_GE(sizes, 0);
  EXPECT_LT(brightness, sizes);
  EXPECT_EQ(offset + 1, sizes);
  EXPECT_NE(RowOf(props, LightSource::kPenumbraId), nullptr);
  EXPECT_EQ(RowOf(props, LightSource::kProfileGroupId)->unit, "Light");
  const std::vector<std::string> limits =
      Prop::ParseList(RowOf(props, Accessory::kWidthPropId)->limits);
  ASSERT_GT(limits.size(), 5u);
  EXPECT_FLOAT_EQ(std::stof(limits[5]), 120.0f);
}

// The model's description brings its colour, range and angle; the marker makes one spot down.
TEST_F(LightTest, PlacedLampTakesItsModelsDefaultsAndEmits) {
  Light& light = Place(kLamp);
  EXPECT_EQ(light.light.color, 0xFF64C8FFu);  // 255, 200, 100
  EXPECT_FLOAT_EQ(light.light.range, 120.0f);
  EXPECT_FLOAT_EQ(light.light.beamAngle, 100.0f);
  EXPECT_TRUE(light.light.fixtureShadows);
  ASSERT_EQ(light.light.emitters.size(), 1u);
  const LightEmitter& e = *light.light.emitters.front();
  EXPECT_NEAR(e.position.y, 60.0f, 0.01f);
  EXPECT_NEAR(e.direction.y, -1.0f, 1e-4f);
  EXPECT_GE(light.GetRenderBox().maxY, 58.0f);
  EXPECT_LT(light.GetRenderBox().minY, -10.0f);  // the light volume reaches below the ground
  // A description whose colour has two numbers keeps the colour; its range is clamped.
  Light& cross = Place(kCross);
  EXPECT_EQ(cross.light.color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(cross.light.range, 1200.0f);
  EXPECT_EQ(cross.light.emitters.size(), 4u);
  Light& plain = Place(kPlain);
  EXPECT_TRUE(plain.light.emitters.empty());
}

// The keys after the accessory's: "Version" 102 and the light keys in their order; white is
// 4294967295, opaque red 4294901760; loading gives the same keys back, and the soft edge is not
// kept.
TEST_F(LightTest, SavedKeysRoundTrip) {
  Light& light = Place(kLamp);
  light.SetProp(LightSource::kColorId, "4294901760", nullptr);  // the panel's opaque red
  light.SetProp(LightSource::kPenumbraId, "40", nullptr);
  light.SetProp(LightSource::kEffectId, "3", nullptr);
  const std::vector<std::string> lines = Saved(light);
  const std::vector<std::string> keys = LightKeys(lines);
  const std::vector<std::string> expected = {
      "Version=102",      "Color=4294901760",
      "Range=120",        "BeamAngle=100",
      "CastShadows=0",    "Brightness=300",
      "Temperature=6500", "SetRange=0",
      "OnTime=2",         "Effect=3",
      "EffectSpeed=100",  "EffectOffset=0",
      "UseIes=0",         "IesPath=data\\light\\profile\\Light Profile14.dds"};
  EXPECT_EQ(keys, expected);
  Light& copy = Loaded(lines);
  EXPECT_EQ(copy.light.color, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(copy.light.penumbraPercent, 100.0f);
  EXPECT_EQ(Saved(copy), lines);
  // A street light keeps the same keys.
  StreetLight& street = Place<StreetLight>(kLamp);
  EXPECT_EQ(LightKeys(Saved(street)).size(), expected.size());
}

// An old block (before brightness and effects) takes "LightColor", drops the two old flags,
// sets the range on and keeps the template's other values.
TEST_F(LightTest, LegacyBlockLoadsItsColourAndRange) {
  Light& light = Place(kLamp);
  std::vector<std::string> lines = Saved(light);
  const auto version = std::find(lines.begin(), lines.end(), "Version=102");
  ASSERT_NE(version, lines.end());
  lines.erase(version, lines.end());
  for (const char* key : {"Version=101", "LightColor=4278255360", "Range=50", "BeamAngle=30",
                          "CastShadows=1", "ShowCone=1", "AddCorona=1"})
    lines.push_back(key);
  Light& old = Loaded(lines);
  EXPECT_EQ(old.light.color, 0xFF00FF00u);  // green
  EXPECT_FLOAT_EQ(old.light.range, 50.0f);
  EXPECT_FLOAT_EQ(old.light.beamAngle, 30.0f);
  EXPECT_TRUE(old.light.castShadows);
  EXPECT_TRUE(old.light.setRange);
  EXPECT_FLOAT_EQ(old.light.brightness, 300.0f);
  EXPECT_EQ(old.light.onTime, 2);
}

// Light rows set through the object mark it changed; the two headings are not settings; a
// model change that is undone brings back the colour, range and angle of the old model.
TEST_F(LightTest, PropertiesAndModelUndo) {
  Light& light = Place(kLamp);
  EXPECT_FALSE(light.light.SetProp(LightSource::kProfileGroupId, "x", nullptr));
  EXPECT_FALSE(light.light.SetProp(LightSource::kColourGroupId, "x", nullptr));
  std::string value;
  light.GetProp(LightSource::kBeamAngleId, value, nullptr);
  EXPECT_EQ(value, "100.000000");
  PropExtra before;
  std::string oldModel;
  light.GetProp(Accessory::kModelPropId, oldModel, &before);
  light.SetProp(Accessory::kModelPropId, kCross, nullptr);
  light.Update();
  EXPECT_FLOAT_EQ(light.light.range, 1200.0f);
  light.SetProp(Accessory::kModelPropId, oldModel, &before);
  light.Update();
  EXPECT_EQ(light.light.color, 0xFF64C8FFu);
  EXPECT_FLOAT_EQ(light.light.range, 120.0f);
  EXPECT_FLOAT_EQ(light.light.beamAngle, 100.0f);
  // Choosing a profile turns it on, unless the undo record says otherwise.
  light.SetProp(LightSource::kIesPathId, "data\\light\\profile\\x.ies", nullptr);
  EXPECT_TRUE(light.light.useIes);
  PropExtra off;
  off.SetByte(0, 0);
  light.SetProp(LightSource::kIesPathId, "", &off);
  EXPECT_FALSE(light.light.useIes);
}

// A missing profile leaves the plain cone; a profile file makes a point light.
TEST_F(LightTest, ProfileOrPlainCone) {
  Light& light = Place(kLamp);
  light.SetProp(LightSource::kIesPathId, "data\\light\\profile\\missing.ies", nullptr);
  light.Update();
  ASSERT_EQ(light.light.emitters.size(), 1u);
  EXPECT_EQ(light.light.emitters.front()->kind, kEmitterSpot);
  EXPECT_EQ(light.light.emitters.front()->record.volumeKind, kLightVolumeSpot);
}

// The street light: its own title, model and library, the light's rows and keys.
// In the materials list a garden light and a street light are each one line by count,
// named by their model file, under their own groups and names.
TEST_F(LightTest, MaterialsListLinesNameTheModel) {
  Light& light = Place(kLamp);
  StreetLight& street = Place<StreetLight>(kLamp);
  CreatorRegistry registry;
  ObjectTable table{registry};
  SetObjectTable(&table);
  test::RecordingHost host;
  MaterialList list;
  {
    Scene scene(table.AllocHandle(), &host);
    scene.AddObject(&light);
    scene.AddObject(&street);
    PriceList prices;
    CompileMaterialsList(scene, 1, prices, list);
    scene.RemoveObject(&light);
    scene.RemoveObject(&street);
  }
  SetObjectTable(nullptr);
  ASSERT_EQ(list.groups.size(), 2u);
  const std::string model = light.GetSourcePath();
  EXPECT_FALSE(model.empty());
  EXPECT_EQ(list.groups[0].groupId, 6066);  // "Landscaping - Other"
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  EXPECT_EQ(list.groups[0].items[0].captionId, 6087);
  EXPECT_EQ(list.groups[0].items[0].source, model);
  EXPECT_EQ(list.groups[0].items[0].quantity, 1.0f);
  EXPECT_EQ(list.groups[0].items[0].unitKind, 0);
  EXPECT_EQ(list.groups[1].groupId, 7238);  // "Road"
  ASSERT_EQ(list.groups[1].items.size(), 1u);
  EXPECT_EQ(list.groups[1].items[0].captionId, 8206);
  EXPECT_EQ(list.groups[1].items[0].source, model);
  EXPECT_EQ(list.groups[1].items[0].quantity, 1.0f);
  EXPECT_EQ(list.groups[1].items[0].unitKind, 0);
}

TEST_F(LightTest, StreetLightTemplate) {
  const std::vector<Prop>& props = AddStreetLightTool().GetDefaultProps();
  EXPECT_EQ(props.front().id, StreetLight::kTitlePropId);
  EXPECT_EQ(props.front().value, "Přidat objekt: Pouliční lampa");
  EXPECT_EQ(RowOf(props, Accessory::kModelPropId)->value, "data\\road\\light\\Street Light7.cxm");
  EXPECT_EQ(RowOf(props, Accessory::kModelPropId)->unit, "data\\road\\light\\");
  EXPECT_NE(RowOf(props, LightSource::kBrightnessId), nullptr);
  EXPECT_EQ(RowOf(props, Light::kTitlePropId), nullptr);
  StreetLight street(ObjectRef{1, 1});
  EXPECT_STREQ(street.GetTypeName(), "StreetLight");
  EXPECT_TRUE(street.IsKindOf(Light::TypeId));
  EXPECT_EQ(AddStreetLightTool().GetCommandId(), 1571);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "road" /
                                      "light" / "Street Light7.cxm"));
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

class LightGlassTest : public test::LightLibrary {
 protected:
  void TearDown() override {
    light_.reset();
    LightLibrary::TearDown();
  }
  static const Material& Glass(Light& light) {
    ModelPart* part = light.model()->Root()->FindByName("glass");
    return *part->Meshes().front()->GetMaterial();
  }
  std::unique_ptr<Light> light_;
};

// A lit light's glass glows in its display colour and gets its own material back when the
// light goes out; an update in between keeps that material; another model starts afresh.
TEST_F(LightGlassTest, GlassGlowsWhileLit) {
  light_ = std::make_unique<Light>(ObjectRef{1, 1});
  std::vector<Prop> props = AddLightTool().GetDefaultProps();
  props[static_cast<size_t>(FindPropIndex(props, Accessory::kModelPropId))].value = kLamp;
  light_->Setup({0, 0, 0}, props);
  light_->Update();
  EXPECT_FLOAT_EQ(Glass(*light_).color.x, 0.5f);
  light_->light.Draw(true);
  EXPECT_FLOAT_EQ(Glass(*light_).color.x, 1.0f);  // warm white: red full
  EXPECT_FLOAT_EQ(Glass(*light_).pbr[2], 1.0f);   // glowing
  light_->Update();
  light_->light.Draw(false);
  EXPECT_FLOAT_EQ(Glass(*light_).color.x, 0.5f);
  // Switching models drops the old instance's glass before it goes.
  light_->SetProp(Accessory::kModelPropId, kCross, nullptr);
  light_->light.Draw(true);
  light_->Update();
  light_->light.Draw(true);
  EXPECT_FLOAT_EQ(Glass(*light_).color.x, 1.0f);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

class LegacyLightTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    for (const char* path : {"data\\light\\Garden Light20.cxm", "data\\light\\Light106.cxm",
                             "data\\light\\Light5.cxm", "data\\accessory\\Light60.cxm"})
      SaveLamp(path, "light_1", true);
  }
  // A light of `model` with size (20, 116, 20) and angles (10, 30, 0) saved as an old file.
  Light& OldLight(const std::string& model) {
    Light& light = Place(model);
    light.size = {20, 116, 20};
    light.angles = {10, 30, 0};
    light.elevation = 5;
    std::vector<std::string> lines = Saved(light);
    std::replace(lines.begin(), lines.end(), std::string("Version=102"),
                 std::string("Version=101"));
    return Loaded(lines);
  }
};

// Old files: "Garden Light" 20 turns a quarter back and refits its size to the model's
// proportions; "Light" 106 stood on its side and is turned upright, its y and z sizes swapped
// and raised by half its depth; other lights of the folder only refit; lights outside the
// light library stay as saved.
TEST_F(LegacyLightTest, OldLibraryLightsAreConverted) {
  Light& turned = OldLight("data\\light\\Garden Light20.cxm");
  EXPECT_FLOAT_EQ(turned.angles.y, 30.0f - 90.0f);
  const float k = 116.0f / turned.nativeSize.y;
  EXPECT_NEAR(turned.size.x, turned.nativeSize.x * k, 1e-3f);
  EXPECT_NEAR(turned.size.z, turned.nativeSize.z * k, 1e-3f);
  EXPECT_FLOAT_EQ(turned.size.y, 116.0f);

  Light& lying = OldLight("data\\light\\Light106.cxm");
  EXPECT_FLOAT_EQ(lying.size.y, 20.0f);
  EXPECT_FLOAT_EQ(lying.size.z, 116.0f);
  EXPECT_NEAR(lying.elevation, 5.0f + lying.nativeSize.z / 2.0f, 1e-3f);
  EXPECT_EQ(lying.angles.y, 0.0f);

  Light& fitted = OldLight("data\\light\\Light5.cxm");
  EXPECT_FLOAT_EQ(fitted.angles.y, 30.0f);
  EXPECT_NEAR(fitted.size.x, fitted.nativeSize.x * 116.0f / fitted.nativeSize.y, 1e-3f);

  Light& outside = OldLight("data\\accessory\\Light60.cxm");
  EXPECT_FLOAT_EQ(outside.angles.y, 30.0f);
  EXPECT_FLOAT_EQ(outside.size.x, 20.0f);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// Path-traced pictures get one light per emitter of a lit light, none of an unlit one.
TEST_F(LightGlassTest, PathTracerLights) {
  light_ = std::make_unique<Light>(ObjectRef{1, 1});
  std::vector<Prop> props = AddLightTool().GetDefaultProps();
  props[static_cast<size_t>(FindPropIndex(props, Accessory::kModelPropId))].value = kCross;
  light_->Setup({0, 0, 0}, props);
  light_->Update();
  PtScene lit;
  light_->light.AddToPathTracer(lit, true);
  EXPECT_EQ(lit.Lights().size(), 4u);
  PtScene dark;
  light_->light.AddToPathTracer(dark, false);
  EXPECT_TRUE(dark.Lights().empty());
}

}  // namespace
}  // namespace caldrix
