#include "persist/datapaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/log.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

class DataPaths : public test::PersistFolders {};

TEST_F(DataPaths, FullPathsOfEveryStoredForm) {
  const std::string p = program();
  const std::string u = userData();
  struct Case {
    std::string stored;
    std::string full;
  } cases[] = {
      {"", ""},
      {".\\data\\a.txt", p + "data\\a.txt"},
      {"data\\a.txt", p + "data\\a.txt"},
      {"data/a.txt", p + "data\\a.txt"},
      {"Custom Data\\Textures\\b.jpg", u + "Custom Data\\Textures\\b.jpg"},
      {"custom data\\textures\\b.jpg", u + "custom data\\textures\\b.jpg"},
      {"C:\\qd\\data\\x.dds", p + "data\\x.dds"},
      {"D:\\QD7\\data\\c.dds", p + "data\\c.dds"},
      {"C:\\qd25\\data\\x.dds", p + "data\\x.dds"},
      {"D:\\qdx\\data\\c.dds", "D:\\qdx\\data\\c.dds"},
      {"D:\\qd123\\data\\c.dds", "D:\\qd123\\data\\c.dds"},
      {"D:\\other\\c.dds", "D:\\other\\c.dds"},
      {"\\home\\someone\\design.oyp", "\\home\\someone\\design.oyp"},
      {"data\\sub\\..\\a.txt", p + "data\\sub\\..\\a.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFullDataPath(c.stored), c.full) << c.stored;
}

TEST_F(DataPaths, PathsLeavingTheirFolderAreRefused) {
  LogCapture log;
  for (const char* stored : {"..\\secret.txt", "data\\..\\..\\secret.txt",
                             "Custom Data\\..\\..\\x.txt", "C:\\qd\\..\\x.txt"}) {
    EXPECT_EQ(GetFullDataPath(stored), "") << stored;
    EXPECT_EQ(MakeRelativeDataPath(stored), "") << stored;
  }
  EXPECT_EQ(log.Count(), 8u);
  // Inside the user-data folder ".." may climb out of "Custom Data" but no further.
  EXPECT_EQ(GetFullDataPath("Custom Data\\..\\x.txt"), userData() + "Custom Data\\..\\x.txt");
}

TEST_F(DataPaths, RelativeFormsRoundTrip) {
  const std::string p = program();
  const std::string u = userData();
  EXPECT_EQ(MakeRelativeDataPath(p + "data\\plant\\rose.cxm"), "data\\plant\\rose.cxm");
  EXPECT_EQ(MakeRelativeDataPath(u + "Custom Data\\Textures\\b.jpg"),
            "Custom Data\\Textures\\b.jpg");
  // Case does not matter for recognising the folders.
  std::string upper = p;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(MakeRelativeDataPath(upper + "DATA\\A.DDS"), "DATA\\A.DDS");
  EXPECT_EQ(MakeRelativeDataPath("E:\\elsewhere\\b.jpg"), "E:\\elsewhere\\b.jpg");
  EXPECT_EQ(MakeRelativeDataPath("data\\x.dds"), "data\\x.dds");
  // A file in the user-data folder but outside "Custom Data" keeps its full path.
  EXPECT_EQ(MakeRelativeDataPath(u + "temp\\a.tmp"), u + "temp\\a.tmp");
  for (const std::string& full : {p + "data\\plant\\rose.cxm", u + "Custom Data\\x\\y.jpg"})
    EXPECT_EQ(GetFullDataPath(MakeRelativeDataPath(full)), full);
}

// The stored forms a save gives its paths must be MakeRelativeDataPath's, whatever the folders
// are: each path of a table under folder setups where the custom data folder is the user-data
// folder's own, elsewhere, inside the program folder, or holds the program folder.
TEST_F(DataPaths, StoredFormsOfASaveAreTheRelativeForms) {
  const std::string p = program();
  const std::string u = userData();
  const std::string paths[] = {
      "data\\textures\\leaf.jpg",
      "DATA\\Textures\\Leaf.JPG",
      "Custom Data\\Textures\\b.jpg",
      "custom data\\textures\\b.jpg",
      "Custom Data\\..\\x.txt",
      "Custom Dataa\\x.jpg",
      "Custom Data",
      "data\\sub\\..\\a.txt",
      "data\\.\\a.txt",
      ".",
      ".\\data\\a.txt",
      "data/a.txt",
      "..\\secret.txt",
      "data\\..\\..\\secret.txt",
      "C:\\qd\\data\\x.dds",
      "E:\\elsewhere\\b.jpg",
      "\\home\\someone\\design.oyp",
      "data\\zahrada\\růže.jpg",
      "Cu\u017Ftom Data\\x.jpg",  // a long s, which no ASCII fold matches
      p + "data\\plant\\rose.cxm",
      u + "Custom Data\\x\\y.jpg",
      u + "temp\\a.tmp",
  };
  const std::string customSetups[] = {"", u + "Other Custom\\", p + "data\\", p.substr(0, 3)};
  for (const std::string& custom : customSetups) {
    if (!custom.empty()) SetDefaultFolder(kFolderCustomData, custom);
    LogCapture log;  // paths that leave their folder are refused with a log line
    const RelativeDataPaths stored;
    for (const std::string& path : paths) {
      std::string storage;
      EXPECT_EQ(stored.Make(path, storage), MakeRelativeDataPath(path))
          << path << " with custom data in " << GetCustomDataFolder();
    }
  }
}

TEST_F(DataPaths, FoldersOfPaths) {
  EXPECT_EQ(GetFullFolderOfPath("data\\plant\\rose.cxm"), program() + "data\\plant\\");
  EXPECT_EQ(GetFullFolderOfPath(""), "");
  EXPECT_EQ(GetFullFolderOfPath("D:\\a\\b"), "D:\\a\\");
  EXPECT_EQ(GetRelativeFolderOfPath(program() + "data\\plant\\rose.cxm"), "data\\plant\\");
  std::string folder = "a\\b\\";
  RemoveTrailingBackslash(folder);
  EXPECT_EQ(folder, "a\\b");
  RemoveTrailingBackslash(folder);
  EXPECT_EQ(folder, "a\\b");
}

TEST_F(DataPaths, ResourcePathsAndNames) {
  std::string suffix = "stale";
  EXPECT_EQ(SplitResourcePath("a.dds*tint|3", &suffix), "a.dds");
  EXPECT_EQ(suffix, "*tint|3");
  EXPECT_EQ(SplitResourcePath("a.dds|3", &suffix), "a.dds");
  EXPECT_EQ(suffix, "");
  EXPECT_EQ(GetResourceFileName("data\\t\\stone.jpg*0.5"), "stone.jpg");
  EXPECT_EQ(GetResourcePathExtension("data\\t\\stone.JPG*0.5"), ".JPG");
  EXPECT_EQ(GetFileNameOfPath("C:\\x\\y.z.txt"), "y.z.txt");
  EXPECT_EQ(GetFileTitle("C:\\x\\y.z.txt"), "y.z");
  EXPECT_EQ(GetFileTitle(""), "");
  EXPECT_TRUE(IsTexPath("x.TEX"));
  EXPECT_TRUE(IsTexPath("x.texture"));
  EXPECT_FALSE(IsTexPath("x.tx"));
  EXPECT_FALSE(IsTexPath(""));
  PathParts parts = SplitPath("C:\\dir\\sub/name.ext");
  EXPECT_EQ(parts.drive, "C:");
  EXPECT_EQ(parts.folder, "\\dir\\sub/");
  EXPECT_EQ(parts.name, "name");
  EXPECT_EQ(parts.extension, ".ext");
}

TEST_F(DataPaths, CreateFolderPathMakesParentsButNotFileNames) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(CreateFolderPath("data\\A\\B\\c.txt"));
  EXPECT_TRUE(fs::is_directory(programNative() / "data" / "A" / "B"));
  EXPECT_FALSE(fs::exists(programNative() / "data" / "A" / "B" / "c.txt"));
  EXPECT_TRUE(CreateFolderPath("data\\A\\Old.Files\\"));
  EXPECT_FALSE(fs::exists(programNative() / "data" / "A" / "Old.Files"));
  EXPECT_TRUE(CreateFolderPath("Custom Data\\temp\\x.tmp"));
  EXPECT_TRUE(fs::is_directory(userNative() / "Custom Data" / "temp"));
  // An existing folder in another case is used, not doubled.
  EXPECT_TRUE(CreateFolderPath("DATA\\a\\b\\new\\"));
  EXPECT_TRUE(fs::is_directory(programNative() / "data" / "A" / "B" / "new"));
  LogCapture log;
  EXPECT_FALSE(CreateFolderPath("Q:\\nowhere\\x.txt"));
}

// A folder above the one asked for is a folder whatever its name: a dotted parent such as
// "~/.local" must not stop the folders below it from being made.
TEST_F(DataPaths, CreateFolderPathMakesDottedParents) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(CreateFolderPath("data\\.hidden\\v1.2\\sub\\c.txt"));
  EXPECT_TRUE(fs::is_directory(programNative() / "data" / ".hidden" / "v1.2" / "sub"));
}

}  // namespace
}  // namespace caldrix
