#include "scene/scenepathtrace.h"

#include <gtest/gtest.h>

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
  PtSceneContent* content = GetPtSceneContent();
  ASSERT_NE(content, nullptr);
  SceneTestObject* shown = AddClean(MakeBox(100, 0, 100, 120, 10, 120));
  SceneTestObject* hidden = AddClean(MakeBox(130, 0, 130, 140, 10, 140));
  hidden->flags |= Object::kHidden;
  PtScene traced;
  EXPECT_TRUE(content->AddContent(traced, nullptr));
  EXPECT_EQ(shown->pathTracerAdds, 1);
  EXPECT_EQ(hidden->pathTracerAdds, 0);

  SceneTestObject* second = AddClean(MakeBox(200, 0, 200, 220, 10, 220));
  CancelAfter cancel(0);  // the first pump brings the cancel
  EXPECT_FALSE(content->AddContent(traced, &cancel));
  EXPECT_EQ(shown->pathTracerAdds, 1);  // nobody added again
  EXPECT_EQ(second->pathTracerAdds, 0);

  scene.reset();
  EXPECT_EQ(GetPtSceneContent(), nullptr);
}

}  // namespace
}  // namespace caldrix::test
