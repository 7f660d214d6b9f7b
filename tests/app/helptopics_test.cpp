/*
 * Checks how a topic index becomes the address of a help page, and that the table of page names
 * behind it keeps its size and form.
 */
#include "app/helptopics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace caldrix {
namespace {

TEST(HelpTopicsTest, PagesOnTheHelpWebsite) {
  // The folder is put in front unchanged, so it carries its own final separator. The table ends at
  // 351, so 352 and -1 fall back to the page of entry 0, as does the blank entry 324.
  const struct {
    int index;
    const char* website;
    const char* page;
  } cases[] = {
      {345, "C:\\Help\\", "C:\\Help\\welcome-menu.html"},
      {1, "https://help.example/", "https://help.example/3d-design-properties.html"},
      {351, "", "zooming-the-view.html"},
      {99, "", "adding-a-product-legend.html"},
      {326, "", "product-legend-properties.html"},
      {0, "", "caldrix.html"},
      {352, "", "caldrix.html"},
      {-1, "", "caldrix.html"},
      {324, "", "caldrix.html"},  // an entry without a page
  };
  for (const auto& c : cases) EXPECT_EQ(GetHelpTopicPage(c.index, c.website), c.page) << c.index;
}

TEST(HelpTopicsTest, TheTable) {
  const auto& table = HelpTopicTable();
  EXPECT_EQ(table.size(), 352u);
  EXPECT_EQ(table[0], table[272]);
  EXPECT_EQ(table[62], "adding-a-plant");
  EXPECT_EQ(table[237], "graphics-settings");
  int empty = 0;
  for (std::string_view page : table) {
    empty += page.empty() ? 1 : 0;
    EXPECT_EQ(page.find_first_of(" \\/.\""), std::string_view::npos) << page;
  }
  EXPECT_EQ(empty, 1);
}

}  // namespace
}  // namespace caldrix
