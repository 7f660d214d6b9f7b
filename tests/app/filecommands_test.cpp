/*
 * Drives the save, archive, open, sample and new-design commands against a started session, with
 * the file dialogs and message boxes answered in advance. A kit::Script in its own block supplies
 * the dialog answers for that block and records what each dialog was asked, while the fixture's
 * presenter records the messages and hands back the queued answers. The tests then compare the
 * design's path, its modified flag, the files on disk, the recent list and the remembered folder.
 * The session is started before a design is used and is stopped in TearDown.
 */
#include "app/filecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/programsession.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(ArchiveProposedPathTest, AddsTheSuffixUnlessTheNameHoldsIt) {
  // The suffix goes before the extension, or at the end when there is none. It counts as present
  // in any letter case and at any place in the file name, so old_Archiv_2.oyp stays as it is.
  const struct {
    const char* path;
    const char* proposed;
  } cases[] = {
      {"C:\\designs\\garden.oyp", "C:\\designs\\garden_archiv.oyp"},
      {"/home/user/garden.oyp", "/home/user/garden_archiv.oyp"},
      {"/home/user/Garden_ARCHIV.oyp", "/home/user/Garden_ARCHIV.oyp"},
      {"/home/user/old_Archiv_2.oyp", "/home/user/old_Archiv_2.oyp"},
      {"/home/user/garden", "/home/user/garden_archiv"},
      // The suffix belongs to the file name, not to a folder.
      {"/home/my_archiv/garden.oyp", "/home/my_archiv/garden_archiv.oyp"},
  };
  kit::App();
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  for (const auto& c : cases) EXPECT_EQ(ArchiveProposedPath(c.path), c.proposed) << c.path;
}

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
    // The lambda captures this, so TearDown must take it out before the fixture is destroyed; each
    // message uses up one answer from the front.
    SetMessagePresenter([this](MessageKind, const std::string& text) -> int {
      messages.push_back(text);
      if (answers.empty()) return kAnswerNo;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    session.Stop();
    platform::SetProgramFolder({});
  }

  DesignFile& design() { return session.design(); }
  std::string StoredFolder() { return GetAppProfile()->GetString("Settings", "LastDir_Scene", ""); }
  // A design saved under `name` in the scratch folder; its path as the design keeps it.
  std::string SavedDesign(const std::string& name) {
    const std::string path = PortableFromNative(dir.path() / name);
    // EXPECT is used because the ASSERT macros return without a value and would not compile in a
    // function that returns a string.
    EXPECT_TRUE(design().SaveDesign(path, false, false, false, true));
    return design().path;
  }
  // An accepted dialog; the tests pass an empty answer, {}, for a cancelled one.
  static platform::FileDialogAnswer Chosen(const std::filesystem::path& file) {
    return {true, file, 0};
  }

  ProgramSession session;
  test::TempDir dir;
  std::vector<std::string> messages;
  std::vector<int> answers;  // the message boxes' answers in order; No when none is left
};

TEST_F(FileCommandsTest, SaveAsksForANameOnlyWhenTheDesignHasNone) {
  ASSERT_TRUE(design().IsUntitled());
  {
    kit::Script script;
    script.File(Chosen(dir.path() / "garden.oyp"));
    EXPECT_TRUE(SaveCommand(design()));
    ASSERT_EQ(script.files().size(), 1u);
    EXPECT_TRUE(script.files()[0].save);
    EXPECT_TRUE(script.files()[0].fileName.empty()) << "an untitled design proposes no name";
  }
  EXPECT_EQ(GetFileTitle(design().path), "garden");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "garden.oyp"));
  EXPECT_FALSE(design().scene().modified);
  // Named: written at once, no dialog (the script would fail an unexpected one).
  design().scene().modified = true;
  {
    kit::Script script;
    EXPECT_TRUE(SaveCommand(design()));
    EXPECT_TRUE(script.files().empty());
  }
  EXPECT_FALSE(design().scene().modified);
}

TEST_F(FileCommandsTest, ArchivingKeepsTheNameTheRecentFilesAndTheModifiedState) {
  const std::string path = SavedDesign("garden.oyp");
  // The flag is set so that an archive that cleared it, as a plain save does, would be noticed.
  design().scene().modified = true;
  const std::string recent = GetRecentFileList().GetRecentFileName(0);
  {
    kit::Script script;
    script.File(Chosen(dir.path() / "garden_archiv.oyp"));
    EXPECT_TRUE(ArchiveCommand(design()));
    ASSERT_EQ(script.files().size(), 1u);
    EXPECT_EQ(script.files()[0].fileName, "garden_archiv.oyp");
    EXPECT_EQ(script.files()[0].initialFolder, dir.path()) << "the design's own folder";
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "garden_archiv.oyp"));
  EXPECT_EQ(design().path, path);
  EXPECT_TRUE(design().scene().modified);
  EXPECT_EQ(GetRecentFileList().GetRecentFileName(0), recent);
}

TEST_F(FileCommandsTest, ACancelledSaveDialogPutsTheRememberedFolderBack) {
  SavedDesign("garden.oyp");
  // The stored folder differs from the design's own, which separates two rules: the dialog starts
  // beside the design, yet a cancel must leave the stored value exactly as it was.
  GetAppProfile()->WriteString("Settings", "LastDir_Scene", "/somewhere/else\\");
  for (bool archive : {false, true}) {
    kit::Script script;
    script.File({});
    EXPECT_FALSE(archive ? ArchiveCommand(design()) : SaveAsCommand(design()));
    ASSERT_EQ(script.files().size(), 1u);
    EXPECT_EQ(script.files()[0].initialFolder, dir.path()) << archive;
    EXPECT_EQ(StoredFolder(), "/somewhere/else\\") << archive;
  }
  // Save As under a new name: the design takes it and the folder is the chosen one's.
  {
    kit::Script script;
    script.File(Chosen(dir.path() / "renamed.oyp"));
    EXPECT_TRUE(SaveAsCommand(design()));
  }
  EXPECT_EQ(GetFileTitle(design().path), "renamed");
  EXPECT_EQ(GetRecentFileList().GetRecentFileName(0), design().path);
}

TEST_F(FileCommandsTest, ACancelledSaveQuestionOrADesignThatFailsToOpenKeepsTheDesign) {
  const std::string path = SavedDesign("garden.oyp");
  design().scene().modified = true;
  // One Cancel for each of the three commands; each asks its save question first and gives up, so
  // no file dialog is scripted.
  answers = {kAnswerCancel, kAnswerCancel, kAnswerCancel};
  EXPECT_FALSE(NewDesignCommand(design()));
  EXPECT_FALSE(OpenDesignCommand(design()));
  EXPECT_FALSE(OpenSampleCommand(design()));
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(design().path, path);
  // With the flag cleared there is nothing to save, so the command gets as far as the file dialog
  // and fails on a file that was never created.
  design().scene().modified = false;
  {
    kit::Script script;
    script.File(Chosen(dir.path() / "missing.oyp"));
    EXPECT_FALSE(OpenDesignCommand(design()));
  }
  EXPECT_EQ(design().path, path);
  // The sample dialog opens a design.
  {
    kit::Script script;
    script.File(Chosen(*NativeFromPortable(GetFullDataPath("data\\samples\\sample.oyp"))));
    EXPECT_TRUE(OpenSampleCommand(design()));
    ASSERT_EQ(script.files().size(), 1u);
    EXPECT_FALSE(script.files()[0].save);
  }
  EXPECT_EQ(GetFileTitle(design().path), "sample");
  EXPECT_TRUE(NewDesignCommand(design()));
  EXPECT_TRUE(design().IsUntitled());
}

}  // namespace
}  // namespace caldrix
