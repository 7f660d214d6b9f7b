#include "foundation/polylines/linestyle.h"

#include <gtest/gtest.h>

#include <string>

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

// The documented texts, each applied to the same record.
TEST(LineStyleTest, WorkedTextsApplyOnlyTheirValidFields) {
  const LineStyle start{2, 2.0f, 1, 1, 0xFF00FF00u};
  const TextCase cases[] = {
      {"", false, start},
      {"1,2,3", false, start},
      {"1,2,0,C255,1,7", false, start},
      {"3,0.05,1,C255", true, {3, 0.1f, 1, 0, 0xFF0000FFu}},
      {"2,100,0,C16711680,2", true, {2, 72.0f, 0, 2, 0xFFFF0000u}},
      {"6,1,5,C1,3", true, {2, 1.0f, 1, 1, 0xFF000001u}},
      {"-1,-3,2,C0,1", true, {2, 2.0f, 2, 1, 0xFF00FF00u}},
      // The older colour form: red and blue change places.
      {"1,2,0,255,0", true, {1, 2.0f, 0, 0, 0xFFFF0000u}},
      {"1,2,0,1193046,0", true, {1, 2.0f, 0, 0, 0xFF563412u}},
      // Only an upper-case C marks the record's order; "c255" reads as no number.
      {"1,2,0,c255,0", true, {1, 2.0f, 0, 0, 0xFF00FF00u}},
      // Black is written with its alpha; 0 never sets it.
      {"1,2,0,C4278190080,0", true, {1, 2.0f, 0, 0, 0xFF000000u}},
      {" 4 , 0.5 , 2 , C255 , 1 ", true, {4, 0.5f, 2, 1, 0xFF0000FFu}},
      {"x,abc,2y,Cq,", true, {0, 2.0f, 2, 0, 0xFF00FF00u}},
      {"99999999999,nan,-7,C4294967296,2", true, {2, 2.0f, 1, 2, 0xFF00FF00u}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    LineStyle style = start;
    EXPECT_EQ(LineStyleFromText(style, c.text), c.read);
    EXPECT_EQ(style, c.expected);
  }
  EXPECT_EQ(LineStyleToText({1, 1.0f, 0, 0, 0xFF000000u}), "1,1.0000,0,C4278190080,0");
  const std::string text = LineStyleToText({4, 0.33333f, 2, 1, 0x80112233u});
  EXPECT_EQ(text, "4,0.3333,2,C2148606515,1");
  LineStyle back = start;
  ASSERT_TRUE(LineStyleFromText(back, text));
  EXPECT_EQ(back.color, 0xFF112233u);
  EXPECT_FLOAT_EQ(back.width, 0.3333f);
}

}  // namespace
}  // namespace caldrix
