/*
 * Checks the helpers that split lists, turn references like #9919 into texts, pick lines out of a
 * command's text and fill a number into a message. The references need the program's strings,
 * which a fixture loads, while the command test puts its own entries into the string table. The
 * tool tip lookup outlives a call, so it has to be taken out again.
 */
#include "foundation/textutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/stringtable.h"
#include "programstrings.h"

namespace caldrix {
namespace {

using Strings = std::vector<std::string>;

// The list is not cleared first, and trimming also reaches entries that were there before. An
// empty text adds nothing, yet empty parts beside or between separators are kept, so ,x, gives
// three.
TEST(SplitStringTest, PartsAreAppendedAndTheWholeListTrimmed) {
  Strings list = {"  kept  "};
  SplitString(" a, b,,c ", list, ',');
  EXPECT_EQ(list, (Strings{"kept", "a", "b", "", "c"}));
  Strings empty;
  SplitString("", empty, ',');
  EXPECT_TRUE(empty.empty());
  Strings ends;
  SplitString(",x,", ends, ',');
  EXPECT_EQ(ends, (Strings{"", "x", ""}));
  Strings tabs;
  SplitString("\t1\r\n;\v2 ", tabs, ';');
  EXPECT_EQ(tabs, (Strings{"1", "2"}));
}

struct TextRefTest : testing::Test {
  void SetUp() override { ASSERT_TRUE(test::UseProgramStrings()); }
};

TEST_F(TextRefTest, HashReferencesAndKnownCaptions) {
  // The id is written even when nothing matches, then as 0, so a value from an earlier call does
  // not remain. A known caption is matched back to its id, while its text comes back unchanged.
  uint32_t id = 99;
  EXPECT_EQ(ResolveTextRef("#9919", &id), "m");
  EXPECT_EQ(id, 9919u);
  EXPECT_EQ(ResolveTextRef("#0", &id), "");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef("#abc", &id), "");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef("#-5", &id), "");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef("EDITACE BODŮ", &id), "EDITACE BODŮ");
  EXPECT_EQ(id, 6286u);
  EXPECT_EQ(ResolveTextRef("line style...", &id), "line style...");
  EXPECT_EQ(id, 6683u);
  EXPECT_EQ(ResolveTextRef("Something else", &id), "Something else");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef(FormatHashNumber(10023)), "Východ slunce");
  EXPECT_EQ(FormatHashNumber(8445), "#8445");
}

TEST(CommandTextTest, LinesOfACommandText) {
  StringTable& table = GetStringTable();
  table.LoadText("900001\tA\\nB\\nC\n900002\tA\\nB\n900003\tA\n", "commands.txt");
  // Parts 0 to 2 fall back to the last line there is, so part 2 of A, B is B, while 7 and -1 give
  // the first. Part 3 is no line but the tool tip, empty until a lookup supplies one.
  const struct {
    uint32_t id;
    const char* parts[3];
  } cases[] = {
      {900001, {"A", "B", "C"}},
      {900002, {"A", "B", "B"}},
      {900003, {"A", "A", "A"}},
      {0, {"", "", ""}},
  };
  for (const auto& c : cases)
    for (int part = 0; part < 3; ++part)
      EXPECT_EQ(GetCommandTextPart(part, c.id), c.parts[part]) << c.id << " part " << part;
  EXPECT_EQ(GetCommandTextPart(7, 900001), "A");
  EXPECT_EQ(GetCommandTextPart(-1, 900001), "A");

  EXPECT_EQ(GetCommandTextPart(3, 900001), "");
  SetToolTipTextLookup([](uint32_t id) { return id == 900001 ? std::string("tip") : ""; });
  EXPECT_EQ(GetCommandTextPart(3, 900001), "tip");
  EXPECT_EQ(GetCommandTextPart(3, 5), "");
  SetToolTipTextLookup(nullptr);
}

TEST(FillNumberPlaceholderTest, OnlyTheFirstNumberIsFilled) {
  EXPECT_EQ(FillNumberPlaceholder("Zbývající čas: %d minut", 12), "Zbývající čas: 12 minut");
  EXPECT_EQ(FillNumberPlaceholder("%s and %d and %d", -3), "%s and -3 and %d");
  EXPECT_EQ(FillNumberPlaceholder("no number", 3), "no number");
}

}  // namespace
}  // namespace caldrix
