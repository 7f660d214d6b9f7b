#include "app/programsession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "foundation/surfaceheight.h"
#include "objects/geometryservices.h"
#include "objects/group.h"
#include "objects/objecttable.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "outline/outlinegeometryservices.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "platform/platformlog.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// UTF-16LE code units of ASCII text, as design files hold it.
std::string Wide(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ProgramSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(CALDRIX_SOURCE_DIR); }
  void TearDown() override { platform::SetProgramFolder({}); }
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

// A design whose outer group holds two groups (each around an object of a kind this build
// cannot open) keeps its grouping when the program opens and saves it.
TEST_F(ProgramSessionTest, GroupsSurviveOpenAndSave) {
  test::TempDir dir;
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  // The Group command needs the kind's factory.
  Control* made = session.objects().CreateObject(kGroupTypeId);
  ASSERT_NE(dynamic_cast<Group*>(made), nullptr);
  session.objects().DiscardNow(made);

  const std::string empty = PortableFromNative(dir.path() / "empty.oyp");
  ASSERT_TRUE(session.design().SaveDesign(empty, false, true, false, false));
  std::string bytes = ReadBytes(dir.path() / "empty.oyp");
  const size_t end = bytes.find(Wide("[Class]=END_OBJECTS"));
  ASSERT_NE(end, std::string::npos);
  // Each object: class, its handle, its group's handle, layer, then a group's members.
  const char* objects[] = {
      "[Class]=Group", "Index=10", "Magic=1", "Index=-1", "Magic=0", "Layer=0",
      "Count=2",       "Index=11", "Magic=1", "Index=12", "Magic=1",  //
      "[Class]=Group", "Index=11", "Magic=1", "Index=10", "Magic=1", "Layer=0",
      "Count=1",       "Index=20", "Magic=1",  //
      "[Class]=Group", "Index=12", "Magic=1", "Index=10", "Magic=1", "Layer=0",
      "Count=1",       "Index=21", "Magic=1",                                    //
      "[Class]=Plant", "Index=20", "Magic=1", "Index=11", "Magic=1", "Layer=0",  //
      "[Class]=Plant", "Index=21", "Magic=1", "Index=12", "Magic=1", "Layer=0"};
  std::string lines;
  for (const char* line : objects) lines += Wide(line) + Wide("\r\n");
  bytes.insert(end, lines);
  {
    std::ofstream out(dir.path() / "grouped.oyp", std::ios::binary);
    out << bytes;
  }

  DesignFile& design = session.design();
  ASSERT_TRUE(design.OpenDesign(PortableFromNative(dir.path() / "grouped.oyp"), false, false));
  Group* outer = nullptr;
  int groups = 0;
  for (Object* object : session.scene().Objects().UpdateOrder()) {
    auto* group = dynamic_cast<Group*>(object);
    if (!group) continue;
    ++groups;
    if (group->group.Index == -1) outer = group;
  }
  EXPECT_EQ(groups, 3);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->members.size(), 2u);

  ASSERT_TRUE(
      design.SaveDesign(PortableFromNative(dir.path() / "saved.oyp"), false, false, false, false));
  const std::string saved = ReadBytes(dir.path() / "saved.oyp");
  EXPECT_EQ(CountOf(saved, Wide("[Class]=Group\r\n")), 3u);
  EXPECT_EQ(CountOf(saved, Wide("Count=2\r\n")), 1u);
  // Every kind's defaults, the group's among them.
  EXPECT_EQ(CountOf(saved, Wide("[DefaultProps]=118\r\n")), 1u);
}

TEST_F(ProgramSessionTest, ResourceRegistriesAndDescriptionsLiveWithTheSession) {
  ProgramSession session;
  LogCapture log;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_TRUE(log.Contains("Loading resource information..."));
  EXPECT_TRUE(log.Contains("Resource information loading complete."));
  EXPECT_EQ(GetResourceRegistries(), &session.registries());
  EXPECT_EQ(GetResourceInfoTable(), &session.resourceInfo());
  EXPECT_EQ(GetResourceTags(), &session.resourceInfo().tags());
  EXPECT_TRUE(session.registries().PurgeIfDue(0.0f));
  session.Stop();
  EXPECT_EQ(GetResourceRegistries(), nullptr);
  EXPECT_EQ(GetResourceInfoTable(), nullptr);
  EXPECT_EQ(GetResourceTags(), nullptr);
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
