#include "render/pathtracer/scene/ptscenesource.h"

#include <gtest/gtest.h>

#include <string>

#include "render/framerender.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix::test {
namespace {

class Recording : public PtSceneSource {
 public:
  Recording(std::string& log, char name, bool goOn) : log_(log), name_(name), goOn_(goOn) {}
  bool AddToScene(PtScene&, RenderProgress*) override {
    log_ += name_;
    return goOn_;
  }

 private:
  std::string& log_;
  char name_;
  bool goOn_;
};

// The build asks the sources in the order they came, once each, and stops at the first that
// reports a cancel; a source that left is not asked.
TEST(PtSceneSourceTest, BuildAsksTheSourcesInOrderUntilACancel) {
  std::string log;
  Recording a(log, 'a', true);
  Recording b(log, 'b', false);
  Recording c(log, 'c', true);
  RegisterPtSceneSource(&a);
  RegisterPtSceneSource(&b);
  RegisterPtSceneSource(&a);  // again: no effect
  RegisterPtSceneSource(&c);
  {
    PtScene scene;
    EXPECT_FALSE(scene.Build(nullptr));
  }
  EXPECT_EQ(log, "ab");
  UnregisterPtSceneSource(&b);
  log.clear();
  {
    PtScene scene;
    EXPECT_TRUE(scene.Build(nullptr));
  }
  EXPECT_EQ(log, "ac");
  UnregisterPtSceneSource(&a);
  UnregisterPtSceneSource(&c);
  EXPECT_TRUE(PtSceneSources().empty());
}

}  // namespace
}  // namespace caldrix::test
