/*
 * Covers helpers that split, look up, fill, shorten, search, clean and escape text, and one that
 * converts colours. Many are plain functions of their input. Those that look texts up by number
 * share one global string table, so a fixture loads the program's strings or the test adds texts
 * of its own before calling them. The tool tip lookup is global as well and has to be cleared
 * after use.
 */
#include "foundation/text/textutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/programstrings.h"
#include "foundation/text/stringtable.h"

namespace caldrix {
namespace {

using Strings = std::vector<std::string>;

// New parts go behind what the list already holds, and then all entries are trimmed, the old one
// included. Empty parts are kept, so ",x," gives three, but an empty input adds none.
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
  // A fatal failure in SetUp keeps the test body from running, so nothing is compared against a
  // table that did not load.
  void SetUp() override { ASSERT_TRUE(test::UseProgramStrings()); }
};

TEST_F(TextRefTest, HashReferencesAndKnownCaptions) {
  // The id is written even when nothing is found: "#0" and "Something else" must replace the
  // number left by the call before them with 0.
  uint32_t id = 99;
  EXPECT_EQ(ResolveTextRef("#9919", &id), "m");
  EXPECT_EQ(id, 9919u);
  EXPECT_EQ(ResolveTextRef("#0", &id), "");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef("#abc", &id), "");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef("#-5", &id), "");
  EXPECT_EQ(id, 0u);
  // A plain text equal to a known caption yields that caption's number and comes back unchanged.
  EXPECT_EQ(ResolveTextRef("EDITACE BODŮ", &id), "EDITACE BODŮ");
  EXPECT_EQ(id, 6286u);
  EXPECT_EQ(ResolveTextRef("styl čáry...", &id), "styl čáry...");
  EXPECT_EQ(id, 6683u);
  EXPECT_EQ(ResolveTextRef("Something else", &id), "Something else");
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(ResolveTextRef(FormatHashNumber(10023)), "Východ slunce");
  EXPECT_EQ(FormatHashNumber(8445), "#8445");
}

TEST_F(TextRefTest, KnownCaptionsCarryTheirIcon) {
  // The mark is U+00FF in UTF-8, followed by an icon number that is negative for a disabled item:
  // 41 becomes -41. The "<#2>" or "<#4>" at the end of a caption takes part in choosing the icon
  // and is removed from the shown text.
  const std::string mark = "\xC3\xBF";
  const struct {
    const char* caption;
    bool disabled;
    std::string shown;
  } cases[] = {
      {"upravit OKRAJ<#2>", false, mark + "41 upravit OKRAJ"},
      {"upravit OKRAJ<#2>", true, mark + "-41 upravit OKRAJ"},
      {"Upravit okraj<#4>", false, mark + "30 Upravit okraj"},
      {"NÁPOVĚDA", false, mark + "26 NÁPOVĚDA"},
      {"Možnosti tvaru", false, "Možnosti tvaru " + mark + "5"},
      {"Vypočítat", true, mark + "-40 Vypočítat"},
      {"Upravit okraj", false, "Upravit okraj"},  // the index is part of the text
      {"Something else", false, "Something else"},
      {"", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddCaptionIcon(c.caption, c.disabled), c.shown) << c.caption << c.disabled;
}

TEST(CommandTextTest, LinesOfACommandText) {
  StringTable& table = GetStringTable();
  // The first text given for a number wins, so these numbers must not be taken already in the
  // shared table.
  table.LoadText("900001\tA\\nB\\nC\n900002\tA\\nB\n900003\tA\n", "commands.txt");
  // Parts 0 to 2 are the lines of the text, and the last line stands in for those that are absent:
  // A and B give A, B, B.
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
  // Part numbers out of range, above or below, fall back to the first line.
  EXPECT_EQ(GetCommandTextPart(7, 900001), "A");
  EXPECT_EQ(GetCommandTextPart(-1, 900001), "A");

  // Part 3 is the tool tip, which comes from the lookup and is empty until one is set.
  EXPECT_EQ(GetCommandTextPart(3, 900001), "");
  SetToolTipTextLookup([](uint32_t id) { return id == 900001 ? std::string("tip") : ""; });
  EXPECT_EQ(GetCommandTextPart(3, 900001), "tip");
  EXPECT_EQ(GetCommandTextPart(3, 5), "");
  // Without this the lambda would stay in force for the tests that run later in the same process.
  SetToolTipTextLookup(nullptr);
}

TEST(FillNumberPlaceholderTest, OnlyTheFirstNumberIsFilled) {
  EXPECT_EQ(FillNumberPlaceholder("Zbývající čas: %d minut", 12), "Zbývající čas: 12 minut");
  EXPECT_EQ(FillNumberPlaceholder("%s and %d and %d", -3), "%s and -3 and %d");
  EXPECT_EQ(FillNumberPlaceholder("no number", 3), "no number");
  // A doubled percent sign is one, as in the texts' printf form; a lone one stays.
  EXPECT_EQ(FillNumberPlaceholder("Vizualizace: %d%%", 50), "Vizualizace: 50%");
  // A plural group takes the form of the number filled in; braces without "|" stay.
  EXPECT_EQ(FillNumberPlaceholder("%d {objekt|objekty|objektů}", 1), "1 objekt");
  EXPECT_EQ(FillNumberPlaceholder("%d {objekt|objekty|objektů}", 3), "3 objekty");
  EXPECT_EQ(FillNumberPlaceholder("%d {objekt|objekty|objektů} {x}", 12), "12 objektů {x}");
  // The doubled percent sign is taken as a pair, so the d behind it makes no placeholder and the 7
  // goes into the next %d.
  EXPECT_EQ(FillNumberPlaceholder("%%d %d 100%", 7), "%d 7 100%");
}

TEST(TextPlaceholderTest, FillsTheFirstTextAndFormatsFromTheTable) {
  EXPECT_EQ(FillTextPlaceholder("Přidat %s", "Rostlina"), "Přidat Rostlina");
  // The inserted text is not read for placeholders: its %d stays, and so does the second %s.
  EXPECT_EQ(FillTextPlaceholder("%s %s", "%d"), "%d %s");
  EXPECT_EQ(FillTextPlaceholder("none", "x"), "none");
  // In order; a name holding "%s" is not filled again, spare placeholders stay.
  EXPECT_EQ(FillTextPlaceholders("%s nad %s: %s", {"Zábradlí", "100%s"}), "Zábradlí nad 100%s: %s");
  EXPECT_EQ(FillTextPlaceholders("%s", {"a", "b"}), "a");
  GetStringTable().LoadText("900101\tPřidat %s\n900102\tPlot\n", "objects.txt");
  // Both format and text are given by number. A text number that is 0 or missing fills in nothing
  // but keeps "Přidat ", while format 0 empties the whole result.
  EXPECT_EQ(FormatResString(900101, 900102), "Přidat Plot");
  EXPECT_EQ(FormatResString(900101, 0), "Přidat ");
  EXPECT_EQ(FormatResString(0, 900102), "");
  EXPECT_EQ(FormatResString(900101, 900199), "Přidat ");
}

// Capacity counts UTF-16 units and reserves one, so 4 leaves room for three. The emoji takes two
// units: it fits behind "a" with capacity 4, but with 3 only half of it would, and the copy ends
// after "a".
TEST(CopyStringLimitedTest, KeepsCapacityLessOneUnitsWithoutSplittingACharacter) {
  const struct {
    const char* text;
    size_t capacity;
    const char* expected;
  } cases[] = {
      {"abcdef", 4, "abc"}, {"abc", 10, "abc"}, {"abc", 1, ""},  {"abc", 0, ""},
      {"žluť", 3, "žl"},    {"a😀b", 4, "a😀"},   {"a😀b", 3, "a"}, {"", 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CopyStringLimited(c.text, c.capacity), c.expected) << c.text << " " << c.capacity;
}

// Places are byte offsets in UTF-8: "Žluť" takes six bytes, so ".OYP" is found at 6. An empty
// pattern is found at 0, except in an empty text, where nothing is found.
TEST(FindSubstringNoCaseTest, FindsTheFirstPlaceIgnoringCase) {
  constexpr size_t npos = std::string_view::npos;
  const struct {
    const char* text;
    const char* pattern;
    size_t expected;
  } cases[] = {
      {"C:\\x\\garden.oyp", ".OYP", 11},
      {"C:\\X\\GARDEN.OYP.bak", ".oyp", 11},
      {"Žluť.oyp", ".OYP", 6},
      {"ŽLUŤOUČKÝ", "žluť", 0},
      {"a.oy", ".oyp", npos},
      {"", "", npos},
      {"", "x", npos},
      {"abc", "", 0},
      {"abab", "BA", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindSubstringNoCase(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

// Insert tells whether the entry was new. Case is ignored beyond ASCII too, and the empty text is
// an entry like the others, which makes three.
TEST(NoCaseStringSetTest, AcceptsEachPathOnceWhateverItsCase) {
  NoCaseStringSet set;
  EXPECT_TRUE(set.Insert("Data\\Plant\\Oak.cxm"));
  EXPECT_FALSE(set.Insert("DATA\\PLANT\\OAK.CXM"));
  EXPECT_FALSE(set.Insert("data\\plant\\oak.cxm"));
  EXPECT_TRUE(set.Insert("Žluť"));
  EXPECT_FALSE(set.Insert("ŽLUŤ"));
  EXPECT_TRUE(set.Insert(""));
  EXPECT_FALSE(set.Insert(""));
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.Contains("data\\PLANT\\oak.cxm"));
  // The first spelling stays.
  EXPECT_EQ(std::count(set.begin(), set.end(), "Data\\Plant\\Oak.cxm"), 1);
}

// The suffix goes first and spaces are trimmed afterwards: "Maple 3" ends as "Maple", but in "Pine
// 3 " the last space shields the digit and only the space is lost. The first character stays, so
// "2024" leaves "2" and a name is not emptied.
TEST(StripNumericSuffixTest, RemovesTrailingDigitsHyphensAndUnderscores) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Oak_12", "Oak"},  {"Rose-2b", "Rose-2b"},
      {"2024", "2"},      {"Maple 3", "Maple"},
      {"Fir-_-9", "Fir"}, {"7", "7"},
      {"", ""},           {"Pine 3 ", "Pine 3"},
      {"Birch", "Birch"}, {"_", "_"},
      {"a  _1", "a"},
  };
  for (const auto& c : cases) {
    // StripNumericSuffix edits its argument in place, so each case works on a copy.
    std::string name = c.name;
    StripNumericSuffix(name);
    EXPECT_EQ(name, c.expected) << c.name;
  }
}

// The top byte is alpha and is copied; the other three are converted one by one. The ends 0 and
// 255 map to themselves, so in 0x12FF0080 only the 0x80 changes, to 0x37.
TEST(SrgbToLinearColorTest, ChannelsByPowerAlphaKept) {
  const struct {
    uint32_t colour;
    uint32_t expected;
  } cases[] = {
      {0x80808080u, 0x80373737u},  // 128 becomes 55, alpha stays
      {0xFFFFFFFFu, 0xFFFFFFFFu},
      {0x00000000u, 0x00000000u},
      {0x12FF0080u, 0x12FF0037u},  // each channel in its place
  };
  for (const auto& c : cases)
    EXPECT_EQ(SrgbToLinearColor(c.colour), c.expected) << std::hex << c.colour;
}

// Escaping goes byte by byte over the UTF-8 form with capital hex digits: ž is C5 BE and becomes
// %C5%BE. Colons and slashes are escaped too, so the function suits a single component and would
// break a complete URL.
TEST(UrlEscapeTest, OnlyUnreservedCharactersStay) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Abc-1.2_x~", "Abc-1.2_x~"},
      {"a b", "a%20b"},
      {"a&b=c#d?e%f+g", "a%26b%3Dc%23d%3Fe%25f%2Bg"},
      {"it's \"q\"", "it%27s%20%22q%22"},
      {"žluť", "%C5%BElu%C5%A5"},
      {"http://x/y", "http%3A%2F%2Fx%2Fy"},
      {"<>\\^`{|}", "%3C%3E%5C%5E%60%7B%7C%7D"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.text), c.expected) << c.text;
}

TEST(RemoveControlCharactersTest, NamesKeepTheirCharactersAndLoseWhatBreaksALine) {
  // std::string lets a case carry a NUL byte. Some literals are split before "b" because a hex
  // escape would otherwise swallow it as one more digit.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Praha, Česko", "Praha, Česko"},
      {std::string("Pra\0ha", 6), "Praha"},
      {"a\r\nb\tc", "a  b c"},
      {"a\x01\x1F\x7F"
       "b",
       "ab"},
      {"a\xC2\x85\xC2\x9F"
       "b\xC2\xA0",
       "ab\xC2\xA0"},  // C1 controls go, a no-break space stays
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a b "},
      {"a\xFF\x80"
       "b\xC5",
       "ab"},  // stray bytes and a character cut short
      {"\xF0\x9F\x8C\xB3 strom", "\xF0\x9F\x8C\xB3 strom"},
      {"", ""},
  };
  // Tabs, line feeds, carriage returns, U+2028 and U+2029 become one space each, so "\r\n" gives
  // two. Other control characters and invalid bytes vanish without a space.
  for (const auto& c : cases) EXPECT_EQ(RemoveControlCharacters(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace caldrix
