#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "materials/registertypes.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "panels/creationpages.h"
#include "platform/testing/testkit.h"
#include "render/lightscene.h"
#include "view/tools/toolmgr.h"

namespace caldrix::test {

// A family's objects as a user sees them: one plan and one perspective picture on the software
// renderer, drawn with their materials on a plain ground, compared with the golden pictures of
// the family's test folder (CALDRIX_UPDATE_GOLDENS=1 writes them). The registry holds the
// program's base types and the family that `RegisterFamily` attaches; the scene services are
// the stand-ins (the ground is at height 0 everywhere).
template <void (*RegisterFamily)(CreatorRegistry&)>
class ObjectPictureTest : public LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    ASSERT_TRUE(stringsLoaded_);
    RegisterMaterials();
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    RegisterFamily(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
    items_.meshes = {ground_.get()};
    SetFrameQueue([this] {
      items_.Queue();
      for (Object* object : objects) object->Draw();
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    SetObjectTable(nullptr);
    SetSceneServices(nullptr);
    ResetToolFactories();
    ResetCreationPages();
    ClearPropTemplates();
    UnregisterMaterials();
    LightSceneTest::TearDown();
  }

  // The plan over `centre` (`halfWidth` each way) and the perspective from `eye` towards
  // `target` in the 10:00 sun, against "<folder>/<name>_plan.png" and "<name>_3d.png". Small
  // differences of the software renderer between machines are allowed for.
  void ExpectPictures(const std::filesystem::path& folder, const std::string& name, Point3 centre,
                      float halfWidth, Point3 eye, Point3 target) {
    options_ = SunOptions(10.0f);
    SetPlanCamera(centre, halfWidth);
    RenderFrame();
    platform::testkit::ExpectGolden(Picture(), folder / (name + "_plan.png"), 12, 0.02);
    SetCamera(eye, target, SunOptions(10.0f));
    RenderFrame();
    platform::testkit::ExpectGolden(Picture(), folder / (name + "_3d.png"), 12, 0.02);
  }

  bool stringsLoaded_ = UseProgramStrings();
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  std::vector<Object*> objects;  // drawn in both pictures
};

}  // namespace caldrix::test
