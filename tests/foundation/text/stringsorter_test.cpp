/*
 * Checks the key that orders names by their trailing number, and the sorter that applies such an
 * order. A key is the lower-cased name with the number padded to eight digits, so comparing text
 * puts 2 before 10. Callers add each name with an index, sort, and then use the indexes of the
 * items to get back to their own data.
 */
#include "foundation/text/stringsorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace caldrix {
namespace {

// A name without a trailing number gets eight zeros, and leading punctuation is dropped, even the
// hyphen of "-5". Longer numbers keep their digits, but one beyond 32 bits becomes 2147483647. A
// null pointer gives an empty key, an empty name the zeros.
TEST(NaturalSortKeyTest, Keys) {
  const std::pair<const char*, const char*> cases[] = {
      {"Layer 2", "layer 00000002"},
      {"Layer 10", "layer 00000010"},
      {"Layer", "layer00000000"},
      {"Item007", "item00000007"},
      {"item7", "item00000007"},
      {"(Base)", "base)00000000"},
      {"-5", "00000005"},
      {"2 Trees", "2 trees00000000"},
      {"", "00000000"},
      {"Plot 123456789", "plot 123456789"},
      {"Big 99999999999999999999", "big 2147483647"},
      {"'\"Quoted\"'", "quoted\"'00000000"},
      {"ŽLUŤOUČKÝ 3", "žluťoučký 00000003"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(MakeNaturalSortKey(name), key) << name;
  EXPECT_EQ(MakeNaturalSortKey(static_cast<const char*>(nullptr)), "");
}

TEST(StringSorterTest, SortsByValueOfTrailingNumberIgnoringCase) {
  StringSorter sorter;
  const std::vector<std::string> names = {"Layer 10", "layer 2",  "Layer",  "LAYER 1",
                                          "Base",     "10 Trees", "2 Trees"};
  for (size_t i = 0; i < names.size(); ++i) sorter.Add(static_cast<int32_t>(i), names[i]);
  sorter.Sort();
  std::vector<std::string> ordered;
  for (const StringSorter::Item& item : sorter.Items()) ordered.push_back(names[item.index]);
  // "Layer" comes last because its key has a zero where "layer 00000010" has a space, which sorts
  // lower. "10 Trees" precedes "2 Trees" since a leading number is compared as text.
  EXPECT_EQ(ordered, (std::vector<std::string>{"10 Trees", "2 Trees", "Base", "LAYER 1", "layer 2",
                                               "Layer 10", "Layer"}));
}

// Keys compare as UTF-16 code units: a character above U+FFFF (a surrogate pair, D83C...)
// sorts before U+FF21, although its UTF-8 bytes are larger.
TEST(StringSorterTest, OrdinalUtf16Order) {
  StringSorter sorter;
  sorter.Add(0, "\uFF21");      // FULLWIDTH LATIN CAPITAL LETTER A (lower-cases to U+FF41)
  sorter.Add(1, "\U0001F333");  // a tree emoji
  sorter.Add(2, "z");
  sorter.Sort();
  ASSERT_EQ(sorter.Items().size(), 3u);
  EXPECT_EQ(sorter.Items()[0].index, 2);
  EXPECT_EQ(sorter.Items()[1].index, 1);
  EXPECT_EQ(sorter.Items()[2].index, 0);
}

}  // namespace
}  // namespace caldrix
