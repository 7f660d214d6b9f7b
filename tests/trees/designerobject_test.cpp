#include "trees/designerobject.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace caldrix::test {
namespace {

// The designers' number lists read as their records always have: a number that does not read
// ends the list, one out of bounds or not finite reads as 0, missing ones are 0.
TEST(DesignerFloats, ReadCommaListsAsTheRecordsKeepThem) {
  const struct {
    std::string_view text;
    size_t count;
    std::vector<float> expected;
  } cases[] = {
      {"1.5,-2,3", 3, {1.5f, -2.0f, 3.0f}},
      {"1.5,-2", 3, {1.5f, -2.0f, 0.0f}},
      {"", 2, {0.0f, 0.0f}},
      {"4,x,6", 3, {4.0f, 0.0f, 0.0f}},
      {"1e12,2", 2, {0.0f, 2.0f}},
      {"nan,5", 2, {0.0f, 5.0f}},
      {"7,8,9", 2, {7.0f, 8.0f}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanDesignerFloats(c.text, c.count), c.expected) << c.text;
}

}  // namespace
}  // namespace caldrix::test
