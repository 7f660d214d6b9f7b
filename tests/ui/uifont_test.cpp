#include "ui/uifont.h"

#include <gtest/gtest.h>

#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class UISmallFontTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  void TearDown() override {
    kit::SetDpi(96);
    ResetUIFont();
  }
};

// The second interface font: a character height of 11 pixels at 96 dpi, grown with the DPI
// and rounded up, in the interface's face and weight, a size below the interface font.
TEST_F(UISmallFontTest, TheSmallFontIsElevenPixelsHighAtTheScreensDpi) {
  const struct {
    int dpi;
    int em;
  } cases[] = {{96, 11}, {120, 14}, {144, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    kit::SetDpi(c.dpi);
    ResetUIFont();
    const platform::Font& small = UISmallFont();
    EXPECT_EQ(small.desc().pixelHeight, c.em);
    EXPECT_EQ(small.desc().face, UIFont().desc().face);
    EXPECT_EQ(small.desc().weight, 400);
    EXPECT_GE(UISmallFontHeight(), c.em);
    EXPECT_LT(UISmallFontHeight(), UIFont().Height());
  }
}

}  // namespace
}  // namespace caldrix
