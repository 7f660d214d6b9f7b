#include "foundation/polylines/linestyle.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

struct TextCase {
  const char* text;
  bool read;
  LineStyle expected;
};

TEST(LineStyleTest, TextFormReadsFieldByField) {
  const LineStyle start{1, 0.1f, 1, 0, 0xFF000000u};
  const TextCase cases[] = {
      {"3,2.5000,2,C255,1", true, {3, 2.5f, 2, 1, 0xFF0000FFu}},
      {"3,2.5,2,C255", true, {3, 2.5f, 2, 0, 0xFF0000FFu}},          // four fields
      {"9,100,7,C0,5", true, {1, 72.0f, 1, 0, 0xFF000000u}},         // out of range kept
      {"2,0.01,0,C16711680,2", true, {2, 0.1f, 0, 2, 0xFFFF0000u}},  // clamped width
      {"2,-1,0,C1,0", true, {2, 0.1f, 0, 0, 0xFF000001u}},           // width 0 or less kept
      {"", false, start},
      {"1,2,3", false, start},
      {"1,2,3,C4,5,6", false, start},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    LineStyle style = start;
    EXPECT_EQ(LineStyleFromText(style, c.text), c.read);
    EXPECT_EQ(style, c.expected);
  }
  EXPECT_EQ(LineStyleToText({3, 0.5f, 2, 1, 0xFF00FF00u}), "3,0.5000,2,C4278255360,1");
}

}  // namespace
}  // namespace caldrix
