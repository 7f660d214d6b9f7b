/*
 * Checks the folder lookups against a throwaway directory tree and a controlled environment. Tests
 * change variables through the fixture's Environment and lay out files through its TempDir, then
 * call the same lookup again, so they rely on variables and files being read afresh at each call.
 * Expected paths are built from the fixture's home, which keeps the results independent of the
 * account running the tests. The current folder and the program folder override outlive a test, so
 * the tests that change them put them back themselves.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the earlier values back afterwards.
class Environment {
 public:
  // Runs even when a test stops early at a failed ASSERT. A variable that did not exist before is
  // removed again, since setting it to an empty text would leave it present.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first Set of a name records the old value. XDG_DATA_HOME, for instance, is cleared
    // by SetUp and then changed twice in one test; saving again each time would restore the test's
    // own value instead of the original one.
    if (!saved_.count(name)) {
      const char* old = getenv(name.c_str());
      // The text is copied because the pointer from getenv may no longer be valid after the setenv
      // or unsetenv below.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value means the variable must be absent.
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  // Maps a variable's name to its value before the first Set; nullopt records that it was not set.
  std::map<std::string, std::optional<std::string>> saved_;
};

class FoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    env.Set("HOME", home().c_str());
    // Values from the developer's own session would otherwise replace the defaults under home. The
    // pictures, music and desktop variables are not cleared here, so a test of those folders has
    // to do it.
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
  }
  // Only composes the path; SetUp does not create the folder.
  fs::path home() const { return dir.path() / "home"; }
  // Declared before env and therefore destroyed after it, so HOME no longer points into the
  // temporary tree when the tree's owner goes away.
  test::TempDir dir;
  Environment env;
};

TEST_F(FoldersTest, UserDataAndSettingsFollowXdg) {
  EXPECT_EQ(UserDataFolder("Caldrix", "Caldrix"), home() / ".local/share/Caldrix/Caldrix");
  // A backslash in the name separates folders and the last part gets the extension, so
  // Garden\Photo becomes Garden/Photo.ini.
  EXPECT_EQ(SettingsFilePath("Caldrix", "Garden\\Photo"),
            home() / ".config/Caldrix/Garden/Photo.ini");

  env.Set("XDG_DATA_HOME", "/xdg/data");
  env.Set("XDG_CONFIG_HOME", "/xdg/config");
  EXPECT_EQ(UserDataFolder("Caldrix", "Photo"), fs::path("/xdg/data/Caldrix/Photo"));
  EXPECT_EQ(SettingsFilePath("Caldrix", "Photo"), fs::path("/xdg/config/Caldrix/Photo.ini"));

  // Empty and relative values are ignored, as XDG prescribes.
  env.Set("XDG_DATA_HOME", "");
  env.Set("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(UserDataFolder("Caldrix", "Photo"), home() / ".local/share/Caldrix/Photo");
  EXPECT_EQ(SettingsFilePath("Caldrix", "Photo"), home() / ".config/Caldrix/Photo.ini");

  // Names cannot lead out of the folder.
  EXPECT_EQ(SettingsFilePath("..", "..\\..\\x"), home() / ".config/x.ini");
}

TEST_F(FoldersTest, HomeComesFromTheUserDatabaseWhenUnset) {
  env.Set("HOME", nullptr);
  // This local hides the fixture's home(). The real value depends on the account, so the test can
  // only ask for an absolute path.
  fs::path home = HomeFolder();
  EXPECT_TRUE(home.is_absolute()) << home;
}

TEST_F(FoldersTest, DocumentsFolderFromEnvironmentUserDirsOrDefault) {
  // Neither the variable nor a user-dirs.dirs file exists yet, which leaves the default.
  EXPECT_EQ(DocumentsFolder(), home() / "Documents");

  struct Case {
    const char* line;
    fs::path expected;
  };
  // The last three lines are not usable entries (a comment, a relative path, a missing closing
  // quote) and lead back to the default. For "$HOME/" the trailing slash must be dropped, because
  // fs::path treats "/a/" and "/a" as different.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"", home() / "Dokumenty"},
      {"  XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", home() / "My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", home()},
      {"# XDG_DOCUMENTS_DIR=\"/commented\"", home() / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", home() / "Documents"},
      {"XDG_DOCUMENTS_DIR=\"/unterminated", home() / "Documents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The desktop entry comes first so that the lookup has to pass over a line for another folder.
    dir.Write("home/.config/user-dirs.dirs",
              std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.line + "\n");
    EXPECT_EQ(DocumentsFolder(), c.expected);
  }

  // The file under home/.config still holds the unterminated entry, which gives Documents, so the
  // answer Elsewhere can only come from the moved configuration folder.
  env.Set("XDG_CONFIG_HOME", (dir.path() / "elsewhere").c_str());
  dir.Write("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n");
  EXPECT_EQ(DocumentsFolder(), home() / "Elsewhere");

  // The variable wins over the file, which still names Elsewhere.
  env.Set("XDG_DOCUMENTS_DIR", "/set/directly");
  EXPECT_EQ(DocumentsFolder(), fs::path("/set/directly"));
}

TEST_F(FoldersTest, PicturesMusicAndDesktopFolders) {
  for (const char* name : {"XDG_PICTURES_DIR", "XDG_MUSIC_DIR", "XDG_DESKTOP_DIR"})
    env.Set(name, nullptr);
  EXPECT_EQ(PicturesFolder(), home() / "Pictures");
  EXPECT_EQ(MusicFolder(), home() / "Music");
  EXPECT_EQ(DesktopFolder(), home() / "Desktop");
  dir.Write("home/.config/user-dirs.dirs",
            "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\nXDG_MUSIC_DIR=\"/media/music\"\n"
            "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
  EXPECT_EQ(PicturesFolder(), home() / "Obrázky");
  EXPECT_EQ(MusicFolder(), fs::path("/media/music"));
  EXPECT_EQ(DesktopFolder(), home() / "Plocha");
  EXPECT_EQ(DocumentsFolder(), home() / "Dokumenty");
  env.Set("XDG_MUSIC_DIR", "/set/directly");
  EXPECT_EQ(MusicFolder(), fs::path("/set/directly"));
}

TEST_F(FoldersTest, FindsTheProgramFolderFromTheProgramFile) {
  // Installed: <prefix>/bin/caldrix with <prefix>/share/caldrix.
  dir.Write("usr/share/caldrix/default.ini", "[Default]\n");
  // Writing a file below data is what brings that folder into being.
  dir.Write("usr/share/caldrix/data/strings/x", "");
  // The file usr/bin/caldrix is never written, so the lookup has to work from the path alone.
  EXPECT_EQ(FindProgramFolder(dir.path() / "usr/bin/caldrix"), dir.path() / "usr/share/caldrix");

  // Development: the nearest parent that holds both default.ini and data.
  dir.Write("src/default.ini", "[Default]\n");
  dir.Write("src/data/strings/x", "");
  dir.Write("src/build/tests/default.ini", "not a program folder: no data beside it");
  EXPECT_EQ(FindProgramFolder(dir.path() / "src/build/tests/platform_tests"), dir.path() / "src");

  // A build tree elsewhere names its source tree; a name that is relative or not a program
  // folder counts for nothing.
  struct Named {
    // Build folder, relative to the temporary tree, that receives the caldrix-source-folder file.
    const char* tree;
    // The name counts with or without a line end, as out/a and out/b show. The one in out/d is
    // absolute, but that folder lacks default.ini and data.
    std::string content;
    std::optional<fs::path> expected;
  } named[] = {
      {"out/a", (dir.path() / "src").string() + "\n", dir.path() / "src"},
      {"out/b", (dir.path() / "src").string(), dir.path() / "src"},
      {"out/c", "src\n", std::nullopt},
      {"out/d", (dir.path() / "out").string() + "\n", std::nullopt},
      {"out/e", "", std::nullopt},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.tree);
    dir.Write(std::string(n.tree) + "/caldrix-source-folder", n.content);
    // The program is placed one level below the file that names the source tree, so the search has
    // to climb to find it.
    EXPECT_EQ(FindProgramFolder(dir.path() / n.tree / "tests/platform_tests"), n.expected);
  }

  // Never the current folder.
  dir.Write("elsewhere/bin/caldrix", "");
  fs::path saved = fs::current_path();
  // src qualifies as a program folder, so a lookup that consulted the current folder would wrongly
  // return it here.
  fs::current_path(dir.path() / "src");
  std::optional<fs::path> found = FindProgramFolder(dir.path() / "elsewhere/bin/caldrix");
  // The current folder belongs to the whole process, so it is restored before the results are
  // checked.
  fs::current_path(saved);
  EXPECT_EQ(found, std::nullopt);
  EXPECT_EQ(FindProgramFolder("relative/caldrix"), std::nullopt);
  EXPECT_EQ(FindProgramFolder(""), std::nullopt);
}

TEST_F(FoldersTest, RunningProgramUsesTheSourceTreeUnlessOverridden) {
  const fs::path executable = ExecutablePath();
  EXPECT_EQ(executable.filename(), "platform_tests");
  std::optional<fs::path> found = ProgramFolder();
  EXPECT_EQ(found, FindProgramFolder(executable));
  // Wherever the build folder lies, the tests find the tree they were built from.
  ASSERT_TRUE(found.has_value());
  // Compares the folders themselves rather than their spelling, so a symbolic link or ".." in
  // either path does no harm.
  EXPECT_TRUE(fs::equivalent(*found, fs::path(CALDRIX_SOURCE_DIR)));

  // The override is returned as given: this test writes neither default.ini nor data into the
  // folder.
  SetProgramFolder(dir.path());
  EXPECT_EQ(ProgramFolder(), dir.path());
  // An empty path lifts the override and brings back the search; without this call the override
  // would stay in force after the test.
  SetProgramFolder({});
  EXPECT_EQ(ProgramFolder(), found);
}

}  // namespace
}  // namespace caldrix::platform
