/*
 * Exercises a table of numbered texts: loading it from a string or a folder, looking numbers up,
 * and what gets logged on the way. A line holds a number, a tab and the text; a line that can't be
 * used is logged with its file and line, and loading goes on. The last tests read the program's
 * own strings, which test::UseProgramStrings has to load first.
 */
#include "foundation/text/stringtable.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/programstrings.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

TEST(StringTableTest, ReadsNumberedTextsWithEscapes) {
  StringTable table;
  // The byte order mark, the comment, the blank line and the mixed line endings must leave no
  // trace in the texts. An unknown escape such as \x stays as written.
  const char* content =
      "\xEF\xBB\xBF# comment\r\n"
      "\r\n"
      "5\tPlain\r\n"
      "6\tA\\nB\\nC\n"
      "7\tTab\\there, backslash \\\\, stray \\x\n"
      "8\t\n"
      "9\tČeský text";
  EXPECT_EQ(table.LoadText(content, "t.txt"), 5u);
  EXPECT_EQ(table.Get(5), "Plain");
  EXPECT_EQ(table.Get(6), "A\nB\nC");
  EXPECT_EQ(table.Get(7), "Tab\there, backslash \\, stray \\x");
  // Get gives an empty text for a missing number too, so it takes Find to tell that 8 is present
  // but empty.
  ASSERT_NE(table.Find(8), nullptr);
  EXPECT_EQ(*table.Find(8), "");
  EXPECT_EQ(table.Get(9), "Český text");
}

TEST(StringTableTest, BadLinesAreLoggedWithTheirPlaceAndSkipped) {
  StringTable table;
  LogCapture capture;
  const char* content =
      "no tab here\n"
      "x1\ttext\n"
      "0\tzero is not a number\n"
      "99999999999\ttoo big\n"
      "12\tfirst\n"
      "12\tsecond\n"
      "13\tbad \xC3 utf8\n";
  // Only 12 and 13 count. The first text given for a number wins, and an invalid UTF-8 byte
  // becomes U+FFFD instead of costing the whole line.
  EXPECT_EQ(table.LoadText(content, "bad.txt"), 2u);
  EXPECT_EQ(table.Get(12), "first");
  EXPECT_EQ(table.Get(13), "bad \xEF\xBF\xBD utf8");
  EXPECT_TRUE(capture.Contains("bad.txt:1:"));
  EXPECT_TRUE(capture.Contains("bad.txt:2:"));
  EXPECT_TRUE(capture.Contains("bad.txt:3:"));
  EXPECT_TRUE(capture.Contains("bad.txt:4:"));
  EXPECT_TRUE(capture.Contains("bad.txt:6: number 12 is given twice"));
  EXPECT_TRUE(capture.Contains("bad.txt:7: text 13 is not valid UTF-8"));
}

TEST(StringTableTest, MissingNumberGivesEmptyTextAndOneLogLine) {
  StringTable table;
  table.LoadText("1\tone\n", "t.txt");
  LogCapture capture;
  EXPECT_EQ(table.Get(424242), "");
  EXPECT_EQ(table.Get(424242), "");
  EXPECT_EQ(table.Get(0), "");
  EXPECT_EQ(table.Find(424242), nullptr);
  // The repeated Get of 424242 adds no second line, and number 0 is not reported at all.
  ASSERT_EQ(capture.Count(), 1u);
  EXPECT_TRUE(capture.Contains("String 424242 is missing from the string table"));
}

TEST(StringTableTest, LoadsEveryTextFileOfAFolderInNameOrder) {
  test::TempDir dir;
  // Written before a.txt, so that reading in order of creation would leave "from b" as text 1 and
  // fail below.
  dir.Write("strings/b.txt", "1\tfrom b\n2\ttwo\n");
  dir.Write("strings/a.txt", "1\tfrom a\n");
  dir.Write("strings/notes.md", "3\tnot read\n");
  dir.Write("strings/empty.txt", "");
  StringTable table;
  LogCapture capture;
  EXPECT_TRUE(table.LoadFolder(dir.path() / "strings"));
  EXPECT_EQ(table.Get(1), "from a");
  EXPECT_EQ(table.Get(2), "two");
  EXPECT_EQ(table.Find(3), nullptr);
  EXPECT_TRUE(capture.Contains("b.txt:1: number 1 is given twice"));
}

TEST(StringTableTest, MissingFolderFailsWithOneLogLine) {
  test::TempDir dir;
  StringTable table;
  LogCapture capture;
  EXPECT_FALSE(table.LoadFolder(dir.path() / "nowhere"));
  EXPECT_EQ(capture.Count(), 1u);
  EXPECT_EQ(table.Size(), 0u);
}

TEST(StringTableTest, ProgramTableLoadsCleanly) {
  LogCapture capture;
  ASSERT_TRUE(test::UseProgramStrings());
  EXPECT_EQ(GetResString(9911), "čt. m");
  EXPECT_EQ(GetResString(10023), "Východ slunce");
  // The streamed Lines()[0] is evaluated only when the check fails, which is when there is a line
  // to show.
  EXPECT_EQ(capture.Count(), 0u) << capture.Lines()[0];
}

// A command's name is its text up to the first line break; id 0 names nothing.
TEST(StringTableTest, FirstLinesNameCommands) {
  ASSERT_TRUE(test::UseProgramStrings());
  const struct {
    uint32_t id;
    const char* expected;
  } cases[] = {{1084, "Doplnit body"}, {7255, "Vložit body"}, {10826, " (3D)"}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(GetStringFirstLine(c.id), c.expected) << c.id;
}

}  // namespace
}  // namespace caldrix
