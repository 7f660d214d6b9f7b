#include "app/programsession.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "platform/folders.h"
#include "platform/platformlog.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

class ProgramSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(CALDRIX_SOURCE_DIR); }
};

TEST_F(ProgramSessionTest, OpensTheSampleDesignAndStartsAgainAfterStopping) {
  for (int run = 0; run < 2; ++run) {
    ProgramSession session;
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false)) << "run " << run;
    EXPECT_TRUE(session.design().IsUntitled());
    EXPECT_TRUE(
        session.design().OpenDesign(GetFullDataPath("data\\samples\\sample.oyp"), false, false));
    EXPECT_GT(session.scene().layers.Count(), 0);
    session.Stop();
    EXPECT_FALSE(session.IsRunning());
    EXPECT_EQ(GetObjectTable(), nullptr);
  }
}

TEST_F(ProgramSessionTest, ThePlatformLayersLinesGoToTheProgramsLogWhileItRuns) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  LogCapture log;
  platform::PlatformLog("platform line %d", 1);
  EXPECT_TRUE(log.Contains("platform line 1"));
  session.Stop();
  platform::PlatformLog("platform line %d", 2);
  EXPECT_FALSE(log.Contains("platform line 2"));
}

}  // namespace
}  // namespace caldrix
