#include "app/programsession.h"

#include <gtest/gtest.h>

#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "platform/folders.h"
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

}  // namespace
}  // namespace caldrix
