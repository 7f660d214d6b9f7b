#include "pools/poolwizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "objects/cmd.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolfixture.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"

namespace caldrix::test {
namespace {

constexpr float kSiteWidth = 1200;
constexpr float kSiteLength = 900;

// The pools family over a real scene with an undo list, the data files of the source tree and
// a message box that only records what it was asked.
class PoolWizardTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    cmdServices = std::make_unique<SceneCmdServices>(*scene);
    SetCmdServices(cmdServices.get());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return static_cast<int>(kAnswerOk);
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    undo.Clear();
    const std::vector<Object*> left = scene->Objects().UpdateOrder();
    for (Object* object : left) {
      scene->RemoveObject(object);
      table.QueueDelete(object);
    }
    SetCmdServices(nullptr);
    cmdServices.reset();
    SetSceneServices(&services);
    scene.reset();
    table.FlushDeletes();
    SetSuperFileMgr(nullptr);
    PoolTest::TearDown();
  }

  SuperFileMgr files;
  UndoList undo;
  CommandSceneHost host{undo};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneCmdServices> cmdServices;
  std::vector<std::string> messages;
};

// Without touching the thumbnail the wizard adds the first starter style: a pool in its
// decking, centred on the site, as one step that one undo takes back.
TEST_F(PoolWizardTest, TheDefaultStyleComesInCentredAsOneStep) {
  std::unique_ptr<Cmd> command =
      MakePoolWizardCmd(*scene, std::string(PoolWizard::kDefaultStyle), kSiteWidth, kSiteLength);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  const std::vector<Object*> added = scene->Objects().UpdateOrder();
  ASSERT_EQ(added.size(), 2u);
  Pool* pool = nullptr;
  for (Object* object : added)
    if (auto* p = dynamic_cast<Pool*>(object)) pool = p;
  ASSERT_NE(pool, nullptr);
  const Box3 outline = pool->outline.outline.GetBounds();
  EXPECT_NEAR((outline.minX + outline.maxX) / 2.0f, kSiteWidth / 2.0f, 1.0f);
  EXPECT_NEAR((outline.minZ + outline.maxZ) / 2.0f, kSiteLength / 2.0f, 1.0f);
  EXPECT_TRUE(messages.empty());
  undo.Undo();
  EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
}

// A style that cannot be read says so and gives nothing to add.
TEST_F(PoolWizardTest, AMissingStyleAddsNothing) {
  EXPECT_EQ(MakePoolWizardCmd(*scene, "data\\pool\\style\\missing.sty", kSiteWidth, kSiteLength),
            nullptr);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
}

}  // namespace
}  // namespace caldrix::test
