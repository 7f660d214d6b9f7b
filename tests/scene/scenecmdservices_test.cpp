/*
 * Checks SceneCmdServices against a clock the test sets by hand. With a DesignFile attached, one
 * change marks the scene and stamps the document. Without one, the services answer for the stamp
 * themselves.
 */
#include "scene/commands/scenecmdservices.h"

#include "commandfixture.h"
#include "persist/settings.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/designfile.h"

namespace caldrix::test {
namespace {

class RecordingClockHost : public TestHost {
 public:
  using TestHost::TestHost;
  // Returns whatever the test last stored, so time moves only when `clock` is assigned.
  float FrameClock() override { return clock; }
  float clock = 0.0f;
};

using SceneCmdServicesTest = CommandTest;

TEST_F(SceneCmdServicesTest, ChangesStampTheDesignDocumentAndUndoOnlyClears) {
  UndoList list;
  RecordingClockHost clockHost(list);
  Scene clockScene(table.AllocHandle(), &clockHost);
  Settings settings;
  DesignFile design(clockScene, settings);
  SceneCmdServices services(clockScene, &design);
  clockHost.clock = 42.0f;
  services.NoteChange();
  services.InvalidatePlanShadows();
  EXPECT_TRUE(clockScene.modified);
  EXPECT_TRUE(design.changedSinceBackup);
  EXPECT_FLOAT_EQ(design.modifiedTime, 42.0f);
  EXPECT_FLOAT_EQ(services.modifiedTime(), 42.0f);
  EXPECT_TRUE(clockScene.planShadowRefresh);
  EXPECT_FLOAT_EQ(clockScene.planShadowRefreshTime, 43.0f);
  clockHost.clock = 50.0f;
  // The clock is now 50, but switching the flag off and on must leave modifiedTime at 42.
  // NoteChange took that stamp, and the plan shadow refresh was set 1 later, at 43.
  services.SetModified(false);
  EXPECT_FALSE(clockScene.modified);
  services.SetModified(true);
  EXPECT_TRUE(clockScene.modified);
  EXPECT_TRUE(design.changedSinceBackup);
  EXPECT_FLOAT_EQ(design.modifiedTime, 42.0f);
}

TEST_F(SceneCmdServicesTest, WithoutADesignDocumentTheServicesKeepTheStamp) {
  EXPECT_FALSE(services->changedSinceBackup());
  Execute(std::make_unique<DeleteObjectsCmd>(*scene, 6046, std::vector<Object*>{Add("a")}));
  EXPECT_TRUE(services->changedSinceBackup());
  EXPECT_TRUE(scene->modified);
}

}  // namespace
}  // namespace caldrix::test
