#include "scene/scenepathtrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "render/framerender.h"
#include "render/pathtracer/scene/ptscene.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

using ScenePathTraceTest = TerrainSceneTest;

class CancelAfter : public RenderProgress {
 public:
  explicit CancelAfter(int pumps) : left_(pumps) {}
  bool IsCancelled() override { return left_ < 0; }
  void SetPos(int) override {}
  void PumpMessages() override { --left_; }

 private:
  int left_;
};

// While the design is open a path-traced render takes its visible objects; hidden ones add
// nothing, and a cancel stops the visit.
TEST_F(ScenePathTraceTest, VisibleObjectsAddThemselvesUntilACancel) {
  ASSERT_EQ(PtSceneSources().size(), 1u);
  PtSceneSource* content = PtSceneSources().front();
  SceneTestObject* shown = AddClean(MakeBox(100, 0, 100, 120, 10, 120));
  SceneTestObject* hidden = AddClean(MakeBox(130, 0, 130, 140, 10, 140));
  hidden->flags |= Object::kHidden;
  PtScene traced;
  EXPECT_TRUE(content->AddToScene(traced, nullptr));
  EXPECT_EQ(shown->pathTracerAdds, 1);
  EXPECT_EQ(hidden->pathTracerAdds, 0);

  SceneTestObject* second = AddClean(MakeBox(200, 0, 200, 220, 10, 220));
  CancelAfter cancel(0);  // the first pump brings the cancel
  EXPECT_FALSE(content->AddToScene(traced, &cancel));
  EXPECT_EQ(shown->pathTracerAdds, 1);  // nobody added again
  EXPECT_EQ(second->pathTracerAdds, 0);

  scene.reset();
  EXPECT_TRUE(PtSceneSources().empty());
}

// Records the percentages shown; cancelled once `stop` is set.
class RecordingProgress : public RenderProgress {
 public:
  bool IsCancelled() override { return stop; }
  void SetPos(int percent) override { positions.push_back(percent); }
  bool stop = false;
  std::vector<int> positions;
};

// The bar follows the visit of the design's objects, hidden ones counted as passed, from the
// first object's share to a full bar.
TEST_F(ScenePathTraceTest, TheBarFollowsTheObjectsVisited) {
  PtSceneSource* content = PtSceneSources().front();
  const size_t before = scene->Objects().UpdateOrder().size();
  for (int i = 0; i < 3; ++i) {
    const float x = 100.0f + 40.0f * static_cast<float>(i);
    AddClean(MakeBox(x, 0, 100, x + 20, 10, 120));
  }
  AddClean(MakeBox(300, 0, 300, 320, 10, 320))->flags |= Object::kHidden;
  const size_t count = scene->Objects().UpdateOrder().size();
  ASSERT_EQ(count, before + 4);
  RecordingProgress progress;
  PtScene traced;
  EXPECT_TRUE(content->AddToScene(traced, &progress));
  ASSERT_FALSE(progress.positions.empty());
  EXPECT_EQ(progress.positions.front(), static_cast<int>(100 / count));
  EXPECT_EQ(progress.positions.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
  EXPECT_LE(progress.positions.size(), count);
}

// A family that registers a source for its type adds that type's objects itself; the others
// still add their own lights.
TEST_F(ScenePathTraceTest, ARegisteredTypeSourceAddsItsObjects) {
  class Counting : public PtObjectSource {
   public:
    Counting(std::vector<Object*>& added, std::vector<Object*>& design)
        : added_(added), design_(design) {}
    void AddObject(Object& object, PtScene& scene) override {
      added_.push_back(&object);
      // The whole design is at hand meanwhile (the ground's bake draws its areas from it).
      if (scene.designObjects) design_ = *scene.designObjects;
    }

   private:
    std::vector<Object*>& added_;
    std::vector<Object*>& design_;
  };
  std::vector<Object*> added;
  std::vector<Object*> design;
  RegisterPtObjectSource(kPlantTypeId, std::make_unique<Counting>(added, design));
  SceneTestObject* plant = AddClean(MakeBox(100, 0, 100, 120, 10, 120));
  FakePool* pool = MakePool();
  pool->box = MakeBox(300, 0, 300, 320, 10, 320);
  scene->AddObject(pool);
  PtScene traced;
  EXPECT_TRUE(PtSceneSources().front()->AddToScene(traced, nullptr));
  RegisterPtObjectSource(kPlantTypeId, nullptr);
  EXPECT_EQ(added, std::vector<Object*>{plant});
  EXPECT_EQ(design, scene->Objects().UpdateOrder());
  EXPECT_EQ(traced.designObjects, nullptr);
  EXPECT_EQ(plant->pathTracerAdds, 0);
  EXPECT_EQ(pool->pathTracerAdds, 1);
  EXPECT_EQ(FindPtObjectSource(kPlantTypeId), nullptr);
}

// A source that takes long over one object moves the bar through that object's share, and a
// cancel heard inside it ends the visit: the next object is not added.
TEST_F(ScenePathTraceTest, ASourceStepsThroughItsShareAndItsCancelEndsTheVisit) {
  class Stepping : public PtObjectSource {
   public:
    Stepping(std::vector<Object*>& added, PtBuildProgress& share, bool& stop)
        : added_(added), share_(share), stop_(stop) {}
    void AddObject(Object& object, PtScene& scene) override {
      added_.push_back(&object);
      share_ = scene.buildProgress;
      EXPECT_TRUE(scene.buildProgress.Step(1, 2));
      stop_ = true;  // the user cancels meanwhile
      EXPECT_FALSE(scene.buildProgress.Step(2, 2));
    }

   private:
    std::vector<Object*>& added_;
    PtBuildProgress& share_;
    bool& stop_;
  };
  RecordingProgress progress;
  std::vector<Object*> added;
  PtBuildProgress share;
  RegisterPtObjectSource(kPlantTypeId, std::make_unique<Stepping>(added, share, progress.stop));
  AddClean(MakeBox(100, 0, 100, 120, 10, 120));
  AddClean(MakeBox(200, 0, 200, 220, 10, 220));
  const auto count = static_cast<int>(scene->Objects().UpdateOrder().size());
  PtScene traced;
  EXPECT_FALSE(PtSceneSources().front()->AddToScene(traced, &progress));
  RegisterPtObjectSource(kPlantTypeId, nullptr);
  EXPECT_EQ(added.size(), 1u);  // the other box is never reached
  EXPECT_EQ(share.progress, &progress);
  EXPECT_NEAR(share.to - share.from, 100 / count, 1);
  ASSERT_GE(progress.positions.size(), 2u);
  EXPECT_EQ(progress.positions.back(), share.to);
  EXPECT_EQ(progress.positions.end()[-2], share.from + (share.to - share.from) / 2);
  EXPECT_EQ(traced.buildProgress.progress, nullptr);
}

}  // namespace
}  // namespace caldrix::test
