/*
 * Exercises the file helpers against real folders that the base fixture provides, with everything
 * interactive replaced by callbacks. Messages go to a recording presenter that returns a preset
 * answer, folder dialogs go to a script, and opening a document goes to desktop handlers, so a
 * test can read back what the user would have seen or started. These hooks live outside the
 * fixture object, so it removes them after each test. The helpers mostly receive portable paths
 * with backslashes, while the checks look at the same files through native paths.
 */
#include "persist/fileutils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "persistfolders.h"
#include "platform/filedialog.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class FileUtils : public test::PersistFolders {
 protected:
  void SetUp() override {
    test::PersistFolders::SetUp();
    // The expected messages are compared with GetResString and with Czech texts, so the string
    // table of the source tree has to be loaded first.
    GetStringTable().LoadFolder(fs::path(CALDRIX_SOURCE_DIR) / "data" / "strings");
    // Only a yes/no question gets answer_; other kinds get kAnswerOk. The callback captures this,
    // so it must not stay installed once the fixture is gone.
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages_.push_back(text);
      return kind == MessageKind::kQuestionYesNo ? answer_ : kAnswerOk;
    });
  }
  // The hooks go before the base fixture cleans up, since they may refer to this object or to
  // locals of the finished test body.
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetDesktopHandlers({});
    platform::SetFileDialogScript(nullptr);
    test::PersistFolders::TearDown();
  }
  // Counts the direct entries, subfolders included, without descending into them. A folder that
  // cannot be opened sets ec and gives 0, so a result of 0 does not prove that the folder exists.
  size_t FilesIn(const fs::path& folder) {
    size_t count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; ++it) ++count;
    return count;
  }

  std::vector<std::string> messages_;
  // Questions are declined unless a test sets another answer before the call.
  int answer_ = kAnswerNo;
};

TEST_F(FileUtils, TemporaryNamesAreUniqueAndReserved) {
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    std::string name = MakeUniqueTempFileName(".tmp");
    // An empty name would make size() - 4 below wrap around, so the test stops here instead of
    // going on.
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_TRUE(StartsWithNoCase(name, userData() + "Custom Data\\temp\\temp")) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    fs::path native = *NativeFromPortable(name);
    // The name is reserved on disk: an empty file already exists when the call returns.
    EXPECT_TRUE(fs::is_regular_file(native));
    EXPECT_EQ(fs::file_size(native), 0u);
  }
  // Both forms count as custom data: the full path below the user folder and the relative one that
  // starts with "Custom Data".
  EXPECT_TRUE(IsCustomDataPath(*names.begin()));
  EXPECT_FALSE(IsCustomDataPath("data\\a.dds"));
  EXPECT_TRUE(IsCustomDataPath("Custom Data\\x\\a.dds"));
}

TEST_F(FileUtils, FileNameHygiene) {
  EXPECT_FALSE(IsValidFileNameChar('\t'));
  EXPECT_FALSE(IsValidFileNameChar(0));
  EXPECT_FALSE(IsValidFileNameChar('|'));
  EXPECT_TRUE(IsValidFileNameChar(' '));
  EXPECT_TRUE(IsValidFileNameChar(U'ř'));
  struct {
    // Forbidden characters are dropped, not replaced, and blanks and tabs at the ends go too: "
    // my/garden?" loses its leading blank, the slash and the question mark. A name made only of
    // forbidden characters ends up empty, so callers must expect that.
    std::string in, out;
  } cases[] = {{" my/garden?", "mygarden"},
               {"/\\:*\"<>|?", ""},
               {"  Zahrada \t", "Zahrada"},
               {"a<b>c", "abc"}};
  for (auto& c : cases) {
    // The call edits its argument in place; the copy keeps c.in intact for the failure text.
    std::string name = c.in;
    RemoveInvalidFileNameChars(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

TEST_F(FileUtils, BrowseForFolder) {
  std::string path = "unchanged";
  // An answer built from defaults acts as a cancelled dialog: the call returns false and must
  // leave path alone.
  platform::SetFileDialogScript(
      [](const platform::FileDialogRequest&) { return platform::FileDialogAnswer{}; });
  EXPECT_FALSE(BrowseForFolder(path, "Vyberte složku"));
  EXPECT_EQ(path, "unchanged");
  fs::path chosen = temp().path();
  std::string title;
  // This script accepts with a native folder; the caller's path must then receive the portable
  // form. It writes to title by reference, which also shows that the caption reaches the dialog
  // unaltered.
  platform::SetFileDialogScript([&](const platform::FileDialogRequest& request) {
    title = request.title;
    return platform::FileDialogAnswer{true, chosen, 0};
  });
  EXPECT_TRUE(BrowseForFolder(path, "Vyberte složku"));
  EXPECT_EQ(path, PortableFromNative(chosen));
  EXPECT_EQ(title, "Vyberte složku");
}

TEST_F(FileUtils, ImportTextureFileCopiesPicturesOnly) {
  temp().Write("Program/data/src/stone.jpg", "picture");
  // A refused import is reported by an empty string, whether for a name that is no picture or for
  // a missing source.
  EXPECT_EQ(ImportTextureFile("bench.cxm", "data\\src\\", "Custom Data\\Textures\\", "imp_"), "");
  EXPECT_EQ(ImportTextureFile("missing.jpg", "data\\src\\", "Custom Data\\Textures\\", "imp_"), "");
  std::string copy =
      ImportTextureFile("stone.jpg", "data\\src\\", "Custom Data\\Textures\\", "imp_");
  // The target name is the folder, the prefix and the bare file name: "Custom Data\Textures\" +
  // "imp_" + "stone.jpg".
  EXPECT_EQ(copy, "Custom Data\\Textures\\imp_stone.jpg");
  fs::path target = userNative() / "Custom Data" / "Textures" / "imp_stone.jpg";
  EXPECT_EQ(test::TempDir::Read(target), "picture");
  // A read-only older copy is replaced and left writable.
  fs::permissions(target, fs::perms::owner_read, fs::perm_options::replace);
  temp().Write("Program/data/src/stone.jpg", "newer");
  fs::path full = programNative() / "data" / "src" / "stone.jpg";
  // Here the source is a full path with an empty source folder. Only its last part goes into the
  // target name, so the same copy is hit again.
  EXPECT_EQ(ImportTextureFile(PortableFromNative(full), "", "Custom Data\\Textures\\", "imp_"),
            copy);
  EXPECT_EQ(test::TempDir::Read(target), "newer");
  EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileUtils, SpreadsheetQuestionOnlyWithASpreadsheetProgram) {
  fs::path tempFolder = userNative() / "Custom Data" / "temp";
  // No desktop handlers are set yet, so no program is known and the user must not be asked at all.
  OpenInSpreadsheetProgram(6197, "data\\list.xls");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(FilesIn(tempFolder), 0u);

  std::vector<std::string> opened;
  // The first handler names the program for a file, the second opens the file and reports success.
  SetDesktopHandlers({[](const std::string&) { return std::string("libreoffice-calc"); },
                      [&](const std::string& file) {
                        opened.push_back(file);
                        return true;
                      }});
  answer_ = kAnswerYes;
  OpenInSpreadsheetProgram(6197, "data\\list.xls");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], GetResString(6197));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]), programNative() / "data" / "list.xls");
  // Finding out whether a spreadsheet program exists must leave no file behind in the temp folder.
  EXPECT_EQ(FilesIn(tempFolder), 0u);
}

TEST_F(FileUtils, OpenFileWithAssociatedProgram) {
  // With the default answer No, the question is the only message.
  OpenFileWithAssociatedProgram("data\\export.png");
  EXPECT_EQ(messages_, (std::vector<std::string>{GetResString(9643)}));
  answer_ = kAnswerYes;
  messages_.clear();
  LogCapture log;
  OpenFileWithAssociatedProgram("data\\export.png");
  // After Yes the question comes first and the failure second, because no desktop handler is there
  // to open the file. The failure text shows the native path.
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[1], "Could not find a program for viewing " +
                              (programNative() / "data" / "export.png").string());
}

TEST_F(FileUtils, DeleteFilesInFolderKeepsSubFolders) {
  temp().Write("Program/data/junk/a.txt", "a");
  temp().Write("Program/data/junk/b.bin", "b");
  temp().Write("Program/data/junk/keep/c.txt", "c");
  LogCapture log;
  DeleteFilesInFolder("data\\junk");
  // The one entry left is the subfolder "keep"; its content is checked separately because FilesIn
  // does not descend.
  EXPECT_EQ(FilesIn(programNative() / "data" / "junk"), 1u);
  EXPECT_TRUE(fs::exists(programNative() / "data" / "junk" / "keep" / "c.txt"));
  EXPECT_TRUE(log.Contains("Deleting data\\junk\\a.txt"));
  // One line for each of the two deleted files, and none for the subfolder that stays.
  EXPECT_EQ(log.Count(), 2u);
}

TEST_F(FileUtils, TouchFile) {
  fs::path file = temp().Write("Program/data/t.txt", "x");
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(file, old);
  EXPECT_TRUE(TouchFile("data\\t.txt"));
  // The file starts 24 hours old and must end up less than 23 hours old. The wide margin keeps
  // clock and file system rounding from mattering.
  EXPECT_GT(fs::last_write_time(file), old + std::chrono::hours(23));
  EXPECT_FALSE(TouchFile("data\\missing.txt"));
}

TEST_F(FileUtils, CreateNewFileNeverReplacesAFile) {
  // Starts as the opposite of the expected result, so the check below proves that the call wrote
  // it.
  bool existed = true;
  EXPECT_TRUE(CreateNewFile("data\\new.txt", "first", &existed));
  EXPECT_FALSE(existed);
  EXPECT_FALSE(CreateNewFile("data\\new.txt", "second", &existed));
  EXPECT_TRUE(existed);
  EXPECT_EQ(test::TempDir::Read(programNative() / "data" / "new.txt"), "first");
  LogCapture log;
  // The folder does not exist, so creation fails for another reason than before; existed is what
  // tells the two failures apart.
  EXPECT_FALSE(CreateNewFile("data\\missing\\new.txt", "x", &existed));
  EXPECT_FALSE(existed);
}

TEST_F(FileUtils, TimeStampsSortByAge) {
  const std::string stamp = LocalTimeStamp();
  // The shape is YYYY-MM-DD_HH-MM-SS, 19 characters, with dashes at 4, 7, 13 and 16 and the
  // underscore at 10. Fixed widths with the largest unit first make text order equal time order.
  ASSERT_EQ(stamp.size(), 19u) << stamp;
  for (size_t at : {4u, 7u}) EXPECT_EQ(stamp[at], '-') << stamp;
  EXPECT_EQ(stamp[10], '_') << stamp;
  for (size_t at : {13u, 16u}) EXPECT_EQ(stamp[at], '-') << stamp;
  EXPECT_GE(stamp.substr(0, 4), "2024");
}

// The message names the likely cause; the log then gives the system's reason.
TEST_F(FileUtils, FileWriteErrorsByCause) {
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  temp().Write("User Data/locked.oyp", "x");
  fs::permissions(userNative() / "locked.oyp", fs::perms::owner_read);
  // A folder bearing the file's name exists and is not read-only, which leads to the third
  // message.
  fs::create_directories(userNative() / "folder.oyp");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"locked.oyp", "Chyba při záznamu %s. Tento soubor je pouze pro čtení."},
      {"new.oyp", "Chyba při záznamu %s. Ujistěte se, že cesta a jméno souboru jsou správné."},
      {"folder.oyp", "Chyba při záznamu %s. Tento soubor může používat jiná aplikace."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    LogCapture log;
    // Set directly before the call, after the capture is built, so nothing in between can change
    // the reason that the log has to show.
    errno = ENOSPC;
    ReportFileWriteError(userData() + c.name);
    const std::string shown = (userNative() / c.name).string();
    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, shown);
    EXPECT_EQ(messages_, std::vector<std::string>{expected});
    EXPECT_TRUE(log.Contains("Last: " + std::string(std::strerror(ENOSPC))));
  }
  fs::permissions(userNative() / "locked.oyp", fs::perms::owner_all);
  // The manager is a local of this test, so the global pointer must be cleared before it is
  // destroyed.
  SetSuperFileMgr(nullptr);
}

}  // namespace
}  // namespace caldrix
