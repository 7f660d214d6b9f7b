#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/registertypes.h"
#include "objects/object.h"
#include "platform/testing/testkit.h"
#include "render/lightscene.h"

namespace caldrix::test {

// A family's objects as a user sees them: one plan and one perspective picture on the software
// renderer, drawn with their materials on a plain ground, compared with the golden pictures of
// the family's test folder (CALDRIX_UPDATE_GOLDENS=1 writes them).
template <void (*RegisterFamily)(CreatorRegistry&)>
class ObjectPictureTest : public FamilyTest<RegisterFamily, LightSceneTest> {
 protected:
  using Family = FamilyTest<RegisterFamily, LightSceneTest>;
  void SetUp() override {
    Family::SetUp();
    RegisterMaterials();
    this->items_.meshes = {this->ground_.get()};
    SetFrameQueue([this] {
      this->items_.Queue();
      for (Object* object : objects) object->Draw();
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    UnregisterMaterials();
    Family::TearDown();
  }

  // The plan over `centre` (`halfWidth` each way) and the perspective from `eye` towards
  // `target` in the 10:00 sun, against "<folder>/<name>_plan.png" and "<name>_3d.png". Small
  // differences of the software renderer between machines are allowed for.
  void ExpectPictures(const std::filesystem::path& folder, const std::string& name, Point3 centre,
                      float halfWidth, Point3 eye, Point3 target) {
    this->options_ = SunOptions(10.0f);
    this->SetPlanCamera(centre, halfWidth);
    this->RenderFrame();
    platform::testkit::ExpectGolden(this->Picture(), folder / (name + "_plan.png"), 12, 0.02);
    this->SetCamera(eye, target, SunOptions(10.0f));
    this->RenderFrame();
    platform::testkit::ExpectGolden(this->Picture(), folder / (name + "_3d.png"), 12, 0.02);
  }

  std::vector<Object*> objects;  // drawn in both pictures
};

}  // namespace caldrix::test
