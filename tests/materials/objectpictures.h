#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/object.h"
#include "persist/datapaths.h"
#include "platform/testing/testkit.h"
#include "render/lightscene.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/pttest.h"
#include "render/pathtracer/scene/ptscenesource.h"

namespace caldrix::test {

// The model cache of the program's data library for a family's picture tests, while one is
// installed: each instance asked for is read from its library file (the default model standing
// in for a missing one) and kept until Uninstall, which the test calls once the objects that
// hold them are gone.
class LibraryModelCache {
 public:
  void Install() {
    current_ = this;
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
      model->Load();
      current_->models_.push_back(std::move(model));
      return current_->models_.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void Uninstall() {
    SetModelCacheHooks({});
    models_.clear();
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline LibraryModelCache* current_ = nullptr;
  std::vector<std::unique_ptr<Model>> models_;
};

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

  // A path-traced picture of the camera pass (one sample a pixel, every value finite) of the
  // plain ground and what each of `objects` adds through the source registered for its kind.
  // For each object: how many pixels first meet something above the ground inside its box.
  std::vector<int> TracedPixelsOfEach() {
    auto scene = std::make_unique<PtScene>();
    if (!scene->CreateDevice()) {
      ADD_FAILURE() << "no Embree device";
      return {};
    }
    PtTriangles::Ground(3000).AddTo(*scene, GreyMaterial(), kPtMaskTerrain);
    for (Object* object : objects) {
      PtObjectSource* source = FindPtObjectSource(object->GetTypeId());
      EXPECT_NE(source, nullptr) << object->GetTypeName();
      if (source) source->AddObject(*object, *scene);
    }
    scene->Commit();
    PtTracer tracer(16);
    tracer.processorCount = 2;
    tracer.StartWithScene(this->kSize, this->kSize, std::move(scene), nullptr);
    tracer.TracePass();
    for (float value : tracer.diffuseImage)
      if (!std::isfinite(value)) {
        ADD_FAILURE() << "a traced value is not finite";
        break;
      }
    std::vector<int> counts(objects.size(), 0);
    for (int y = 0; y < this->kSize; ++y) {
      for (int x = 0; x < this->kSize; ++x) {
        PtRay ray = tracer.CameraRay(x, y);
        PtHit hit;
        tracer.Scene()->Intersect(ray, hit);
        if (!hit.hit || hit.position.y < kAboveGround) continue;
        for (size_t i = 0; i < objects.size(); ++i) {
          const Box3 box = objects[i]->GetBox3();
          const Point3& p = hit.position;
          if (p.x >= box.minX - kBoxMargin && p.x <= box.maxX + kBoxMargin &&
              p.y <= box.maxY + kBoxMargin && p.z >= box.minZ - kBoxMargin &&
              p.z <= box.maxZ + kBoxMargin)
            ++counts[i];
        }
      }
    }
    return counts;
  }

  std::vector<Object*> objects;  // drawn in both pictures

 private:
  // The plain ground's top is at 0; a path's surface lies a quarter inch above it.
  static constexpr float kAboveGround = 0.1f;
  static constexpr float kBoxMargin = 0.5f;
};

}  // namespace caldrix::test
