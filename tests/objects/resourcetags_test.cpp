/*
 * Checks that equal texts share one number, that texts differing in case do not, and that column
 * lookup ignores case.
 */
#include "objects/resourcetags.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(ResourceTagsTest, TextsAreInternedOnceAndComparedExactly) {
  ResourceTags tags;
  EXPECT_EQ(tags.Intern(""), 0);
  EXPECT_EQ(tags.Count(), 1) << "the empty text is never added";
  const int32_t oak = tags.Intern("Oak");
  EXPECT_EQ(oak, 1);
  EXPECT_EQ(tags.Intern("Oak"), oak);
  const int32_t lower = tags.Intern("oak");
  EXPECT_NE(lower, oak);
  EXPECT_EQ(tags.Name(oak), "Oak");
  EXPECT_EQ(tags.Name(lower), "oak");
  EXPECT_EQ(tags.Name(0), "");
  EXPECT_EQ(tags.Name(99), "");
  EXPECT_EQ(tags.Name(-1), "");

  const std::vector<int32_t> columns = {tags.Intern("Filename"), tags.Intern("Category"),
                                        tags.Intern("Výrobce"), tags.Intern("VÝROBCE")};
  // The result is the position in columns and not a tag. Both spellings, at 2 and 3, match and the
  // first wins; -1 means none, as 0 is a valid position.
  EXPECT_EQ(FindResourceTag(tags, columns, "výrobce"), 2);
  EXPECT_EQ(FindResourceTag(tags, columns, "filename"), 0);
  EXPECT_EQ(FindResourceTag(tags, columns, "Product"), -1);
}

}  // namespace
}  // namespace caldrix
