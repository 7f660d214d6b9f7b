#include "foundation/text/fontlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/programstrings.h"

namespace caldrix {
namespace {

using Names = std::vector<std::string>;

class FontListTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::UseProgramStrings()); }
};

TEST_F(FontListTest, BuildsOneSortedEntryPerFamily) {
  FontList list;
  // As a system reports them: once per character set, with vertical variants.
  // A family that differs only in case is the same family; "ZWAdobeF" in any case is left out.
  list.Build({"Liberation Sans", "DejaVu Sans", "@Noto Sans CJK", "Liberation Sans", "ZWAdobeF",
              "amiri", "Zapf", "Čeština", "@Liberation Sans", "LIBERATION SANS", "Amiri",
              "zwadobef", "čeština"});
  // Case-sensitive code-unit order: capitals before small letters, "Č" after both.
  EXPECT_EQ(list.names(), (Names{"DejaVu Sans", "Liberation Sans", "Zapf", "amiri", "Čeština"}));
  for (const std::string& name : list.names()) EXPECT_NE(name.front(), '@');
  EXPECT_EQ(list.listText(), "Písmo,DejaVu Sans,Liberation Sans,Zapf,amiri,Čeština");
}

TEST_F(FontListTest, LooksUpExactlyWithTheStandInAsFallback) {
  FontList list;
  list.Build({"DejaVu Sans", "Liberation Sans", "Zapf"});
  EXPECT_EQ(list.defaultFont(), 1);  // "Arial" is drawn with Liberation Sans
  const struct {
    const char* name;
    int found;
    int withFallback;
  } cases[] = {
      {"Zapf", 2, 2},     {"zapf", -1, 1},  // not installed as written: the stand-in of "Arial"
      {"arial", -1, 1},   {"Arial", -1, 1}, {"Segoe UI", -1, 1},  // its own stand-in
      {"Nothing", -1, 1}, {"", -1, 1},
  };
  LogCapture log;
  for (const auto& c : cases) {
    EXPECT_EQ(list.FindFont(c.name), c.found) << c.name;
    EXPECT_EQ(list.FindFontWithFallback(c.name), c.withFallback) << c.name;
  }
  EXPECT_FALSE(log.Contains("Arial font not found"));
  EXPECT_EQ(list.GetFontName(0), "DejaVu Sans");
  EXPECT_EQ(list.GetFontName(2), "Zapf");
  for (int position : {-1, -5, 3, 100}) EXPECT_EQ(list.GetFontName(position), "") << position;
}

TEST_F(FontListTest, WithoutArialOrItsStandInTheFirstFamilyAndALineEachTime) {
  FontList list;
  LogCapture log;
  list.Build({"DejaVu Sans", "Zapf"});
  EXPECT_EQ(list.defaultFont(), 0);
  EXPECT_EQ(list.FindFontWithFallback("Missing"), 0);
  EXPECT_EQ(list.FindFontWithFallback("Missing"), 0);
  EXPECT_EQ(log.Count(), 3u);  // the build's default font and the two look-ups
  EXPECT_TRUE(log.Contains("Arial font not found"));

  log.Clear();
  FontList empty;
  empty.Build({});
  EXPECT_EQ(empty.FindFontWithFallback("Arial"), 0);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(empty.GetFontName(0), "");
  EXPECT_EQ(empty.listText(), "Písmo");
}

}  // namespace
}  // namespace caldrix
