#include "app/programsession.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/tempdir.h"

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

// The sample holds plants, a fence and a deck, whose libraries this build does not have yet:
// the user hears which kinds stay closed, and the sample's file is never saved over.
TEST_F(ProgramSessionTest, TheSamplesUnopenedKindsAreNamedAndItsFileIsKept) {
  test::TempDir dir;
  const std::filesystem::path copy = dir.path() / "sample.oyp";
  std::filesystem::copy_file(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp",
                             copy);
  const std::string bytes = test::TempDir::Read(copy);
  std::vector<std::string> messages;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    messages.push_back(text);
    return kAnswerOk;
  });
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const std::string path = PortableFromNative(copy);
  ASSERT_TRUE(session.design().OpenDesign(path, false, false));
  ASSERT_EQ(messages.size(), 1u);
  for (const char* kind : {"\nPlant\n", "\nFence\n", "\nDeck\n"})
    EXPECT_NE(messages[0].find(kind), std::string::npos) << kind;
  EXPECT_TRUE(session.design().needsSaveAs);
  EXPECT_FALSE(session.design().SaveDesign(path, false, false, false, true));
  EXPECT_TRUE(test::TempDir::Read(copy) == bytes);
  session.Stop();
  SetMessagePresenter(nullptr);
}

// A fatal error writes a recovery copy of the modified design; a second one, in a later run,
// never replaces the first.
TEST_F(ProgramSessionTest, EachFatalErrorKeepsItsOwnRecoveryCopy) {
  test::TempDir backups;
  for (int run = 0; run < 2; ++run) {
    EXPECT_EXIT(
        {
          ProgramSession session;
          if (!session.Start(CALDRIX_SOURCE_DIR, false)) std::exit(3);
          session.settings().AutoBackupDir = PortableFromNative(backups.path()) + "\\";
          session.scene().modified = true;
          ReportFatalError("run %d", run);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
  }
  size_t copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(backups.path())) {
    copies += entry.path().filename().string().find("_recovery_") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(copies, 2u);
}

}  // namespace
}  // namespace caldrix
