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
#include "scene/wizardscenefixture.h"

namespace caldrix::test {
namespace {

constexpr float kSiteWidth = 1200;
constexpr float kSiteLength = 900;

// The pools family under a real scene.
using PoolWizardTest = WizardSceneTest<PoolTest>;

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
