#include "app/programsession.h"

#include <gtest/gtest.h>

#include "foundation/surfaceheight.h"
#include "objects/geometryservices.h"
#include "objects/objecttable.h"
#include "outline/outlinegeometryservices.h"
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

// The geometry's services are those of the running session: vertical picks through its scene
// and the outline operations; none are left behind once it stops.
TEST_F(ProgramSessionTest, InstallsTheGeometryServicesWhileRunning) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_EQ(GetSurfaceHeightSource(), &session.scene());
  EXPECT_NE(dynamic_cast<OutlineGeometryServices*>(GetGeometryServices()), nullptr);
  session.Stop();
  EXPECT_EQ(GetSurfaceHeightSource(), nullptr);
  EXPECT_EQ(GetGeometryServices(), nullptr);
}

}  // namespace
}  // namespace caldrix
