#include "persist/defaultfolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "persistfolders.h"
#include "platform/folders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class DefaultFoldersTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    for (const char* name : {"Pictures", "Music", "Desktop"})
      fs::create_directories(temp().path() / name);
    setenv("XDG_PICTURES_DIR", (temp().path() / "Pictures").c_str(), 1);
    setenv("XDG_MUSIC_DIR", (temp().path() / "Music").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (temp().path() / "Desktop").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"XDG_PICTURES_DIR", "XDG_MUSIC_DIR", "XDG_DESKTOP_DIR"})
      unsetenv(name);
    PersistFolders::TearDown();
  }
  std::string Portable(const std::string& relative) const {
    return PortableFromNative(temp().path() / relative) + "\\";
  }
};

TEST_F(DefaultFoldersTest, FoldersOfTheInstallationsDocumentsRootAndProduct) {
  const std::string userDataBefore = GetDefaultFolder(kFolderUserData);
  InitDefaultFolders((temp().path() / "Docs").string(), "Garden");
  const struct {
    int kind;
    std::string folder;
    bool created;
  } cases[] = {
      {5, Portable("Docs/Garden/Návrhy"), true},
      {16, Portable("Docs/Garden/Návrhy/Automatické zálohy"), true},
      {2, Portable("Docs/Garden/Snímky obrazovky"), true},
      {1, Portable("Docs/Garden/Ukázkové obrázky"), false},
      {29, Portable("Docs/Garden/Importovaná videa"), false},
      {7, Portable("Docs/Garden"), true},  // made as the others' parent
      {0, Portable("Pictures"), true},     // the pictures folder itself (it exists)
      {24, Portable("Music"), true},
      {19, Portable("Desktop"), true},
      {28, Portable("Desktop"), true},
      {15, userDataBefore, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetDefaultFolder(c.kind), c.folder);
    EXPECT_EQ(fs::is_directory(*NativeFromPortable(c.folder)), c.created);
  }
  // The user-data folders stay where they were.
  EXPECT_EQ(GetDefaultFolder(kFolderUserData), userDataBefore);
  EXPECT_EQ(GetDefaultFolder(kFolderCustomData), userDataBefore + "Custom Data\\");
  EXPECT_EQ(GetFolderProfileKey(16), "LastDir_AutoBackup");
}

TEST_F(DefaultFoldersTest, WithoutARootTheUsersDocumentsAndWithoutAProductNoLevel) {
  InitDefaultFolders("", "");
  const std::string documents = PortableFromNative(platform::DocumentsFolder()) + "\\";
  EXPECT_EQ(GetDefaultFolder(5), documents + "Návrhy\\");
  EXPECT_EQ(GetDefaultFolder(13), documents);
}

}  // namespace
}  // namespace caldrix
