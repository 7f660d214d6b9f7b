/*
 * Checks the loading, lookup and saving of files with one key=value pair per line. The fixture
 * writes raw bytes into the program's data folder and loads them through a SuperFileMgr; saved
 * files go to the user folder and are compared byte by byte or loaded back. Entries keep their
 * order and may repeat a key, in which case lookup returns the first.
 */
#include "persist/keyvaluefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/superfilemgr.h"
#include "persistfolders.h"
#include "platform/text.h"
#include "streamtestutil.h"
#include "support/unprivileged.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<KeyValueFile::Entry>;

class KeyValueFileTest : public test::PersistFolders {
 protected:
  // Writes `bytes` as "data\<name>" and loads it into `file`.
  bool Load(KeyValueFile& file, const std::string& name, const std::string& bytes) {
    temp().Write("Program/data/" + name, bytes);
    return file.Load("data\\" + name, &files_);
  }
  SuperFileMgr& files() { return files_; }

 private:
  SuperFileMgr files_;
};

TEST_F(KeyValueFileTest, LinesAsTheLoaderReadsThem) {
  const struct {
    const char* name;
    std::string bytes;
    // A bad line makes the load fail and ends the reading, but the entries before it stay: "a=1",
    // "broken", "b=2" leaves only a. An empty line is accepted, whereas one made only of blanks is
    // bad.
    bool loaded;
    Entries entries;
  } cases[] = {
      {"empty", "", true, {}},
      {"pairs", "a=1\r\nb = 2 \nc=\r\n\r\n", true, {{"a", "1"}, {"b", "2"}, {"c", ""}}},
      {"inner equals", " key  =  x = y\t\r\n", true, {{"key", "x = y"}}},
      {"indented comment", "   // note\na=1\n//x\n", true, {{"a", "1"}}},
      {"comment after tab", "a=1\n\t// note\nb=2\n", false, {{"a", "1"}}},
      {"blanks only", "a=1\n   \nb=2\n", false, {{"a", "1"}}},
      {"no equals", "a=1\nbroken\nb=2\n", false, {{"a", "1"}}},
      {"last line without end", "a=1\nb=2", true, {{"a", "1"}, {"b", "2"}}},
      {"utf-8 mark", "\xEF\xBB\xBFpos=1,2\n", true, {{"pos", "1,2"}}},
      {"ansi", "jm\xE9no=\x9A\xED\xF8ka\n", true, {{"jméno", "šířka"}}},
      {"utf-16", test::WideTextFile("jméno=šířka\r\nx=1"), true, {{"jméno", "šířka"}, {"x", "1"}}},
      {"long line", std::string(5000, 'k') + "=v\n", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyValueFile file;
    EXPECT_EQ(Load(file, "kv.txt", c.bytes), c.loaded);
    EXPECT_EQ(file.entries(), c.entries);
  }
  KeyValueFile missing;
  EXPECT_FALSE(missing.Load("data\\missing.txt", &files()));
  EXPECT_TRUE(missing.entries().empty());
}

TEST_F(KeyValueFileTest, TwoFilesInOneObjectAndTheFirstKeyWins) {
  KeyValueFile file;
  ASSERT_TRUE(Load(file, "a.txt", "Color=1,2,3\nsize=4\n"));
  ASSERT_TRUE(Load(file, "b.txt", "COLOR=9,9,9\nother=5\n"));
  // A second load adds to the entries instead of replacing them: two and two make four, with
  // "Color" and "COLOR" both kept.
  EXPECT_EQ(file.entries().size(), 4u);
  ASSERT_NE(file.Find("color"), nullptr);
  EXPECT_EQ(file.Find("color")->Value, "1,2,3");
  EXPECT_EQ(file.Find("Other")->Value, "5");
  EXPECT_EQ(file.Find("absent"), nullptr);
  file.Set("size", "8");
  // Set does not override a value that was loaded earlier: Find still meets the first "size",
  // which is 4.
  EXPECT_EQ(file.Find("size")->Value, "4");
}

TEST_F(KeyValueFileTest, SavesUtf16LinesThatLoadBack) {
  KeyValueFile file;
  file.Set("Název", "Zahrada");
  file.SetFloat("Half", 0.5f);
  file.SetInt("Neg", -7);
  // This value is beyond the signed 32-bit range, so it would come out negative if it were written
  // as an int.
  file.SetUInt("Big", 4000000000u);
  file.SetBool("On", true);
  file.SetBool("Off", false);
  // The ".." has to be resolved, so the file lands directly in the user folder.
  ASSERT_TRUE(file.Save(userData() + "presets\\..\\saved.dat"));
  const std::string bytes = test::TempDir::Read(userNative() / "saved.dat");
  // The output is UTF-16 with CRLF line ends; floats get six decimals and booleans become 1 or 0.
  EXPECT_EQ(bytes,
            test::WideTextFile("Název=Zahrada\r\nHalf=0.500000\r\nNeg=-7\r\nBig=4000000000\r\n"
                               "On=1\r\nOff=0\r\n"));
  KeyValueFile back;
  ASSERT_TRUE(back.Load(userData() + "saved.dat", &files()));
  EXPECT_EQ(back.entries(), file.entries());
}

// A failed save leaves the file that was there as it was.
TEST_F(KeyValueFileTest, AFailedSaveKeepsTheOldFile) {
  const fs::path target = userNative() / "locked" / "theme.txt";
  temp().Write("User Data/locked/theme.txt", "old=1\n");
  // The folder is locked, not the file, so no new file can be created beside the old one.
  fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  KeyValueFile file;
  file.Set("new", "2");
  const std::string path = userData() + "locked\\theme.txt";
  // The result is 1 for a save that succeeded, 0 for one that failed and 77 when rights could not
  // be dropped.
  const int saved = test::RunUnprivileged([&] { return file.Save(path) ? 1 : 0; });
  fs::permissions(target.parent_path(), fs::perms::owner_all);
  if (saved == 77) GTEST_SKIP() << "cannot drop the right to write anywhere";
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(test::TempDir::Read(target), "old=1\n");
  // Save does not create a missing folder; it reports failure.
  EXPECT_FALSE(file.Save(userData() + "no such folder\\x.txt"));
}

}  // namespace
}  // namespace caldrix
