#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "lights/light.h"
#include "lights/lightsettings.h"
#include "models/modelcache.h"
#include "models/modeltest.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"

namespace caldrix::test {

// Lights over a small model cache in the test's program folder: "lamp.cxm", a post with a
// glowing "glass" part and one "fx_light_1" marker 60 inches up shining down, whose
// description gives a warm colour, a range of 120 and a beam of 100 degrees; "cross.cxm" with
// an "fx_lt_point" marker; "plain.cxm" with no marker.
class LightLibrary : public ModelLibrary {
 protected:
  static constexpr const char* kLamp = "data\\light\\lamp.cxm";
  static constexpr const char* kCross = "data\\light\\cross.cxm";
  static constexpr const char* kPlain = "data\\light\\plain.cxm";

  void SetUp() override {
    ModelLibrary::SetUp();
    std::filesystem::create_directories(programNative() / "data" / "light");
    PutInf("data/light/models.inf",
           "Filename\tCategory\tDisplayName\t_Color\t_Range\t_Angle\t_FixtureShadows\r\n"
           "lamp.cxm\tPosts\tLamp\t255,200,100\t120\t100\t1\r\n"
           "cross.cxm\tPosts\tCross\t1,2\t2000\t\t\r\n");
    Start();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    ClearPropTemplates();
    BuildTemperatureTable(TemperatureColorTable());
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
    SaveLamp(kLamp, "light_1", true);
    SaveLamp(kCross, "lt_point", false);
    SaveLamp(kPlain, "", false);
  }
  void TearDown() override {
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    ClearPropTemplates();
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

  // A 10 x 60 x 10 post; with `marker` a hidden "fx_" part with one small quad 60 inches up,
  // its z axis turned down with `down`.
  static void SaveLamp(const std::string& path, const std::string& marker, bool down) {
    Model model(path);
    auto root = Part("", &model);
    auto body = Part("body", &model);
    body->AddMesh(Quad(NamedMaterial("metal"), 0));
    body->local.ScaleXYZ(10, 60, 10);
    root->AddChild(std::move(body));
    auto glass = Part("glass", &model);
    glass->AddMesh(Quad(NamedMaterial("glass", 0.5f), 0));
    glass->local.TranslateXYZ(-0.5f, 58, -0.5f);
    root->AddChild(std::move(glass));
    if (!marker.empty()) {
      auto part = Part("fx_" + marker, &model);
      part->AddMesh(Quad(NamedMaterial("marker"), 0));
      // The quad spans 0..1: its middle sits at the origin of the marker's frame.
      part->local.TranslateXYZ(-0.5f, 0, -0.5f);
      if (down) part->local.RotateX(1.5707963f);
      part->local.TranslateXYZ(0, 60, 0);
      root->AddChild(std::move(part));
    }
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }

  static const Prop* RowOf(const std::vector<Prop>& props, int32_t id) {
    const int index = FindPropIndex(props, id);
    return index < 0 ? nullptr : &props[static_cast<size_t>(index)];
  }

  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
  static inline int counter = 0;
};

}  // namespace caldrix::test
