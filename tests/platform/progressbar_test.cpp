#include "platform/progressbar.h"

#include <gtest/gtest.h>

#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

TEST(ProgressBarTest, PositionsStayInTheRange) {
  testkit::App();
  Wnd parent;
  ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(0, 0, 300, 40)));
  ProgressBar bar;
  ASSERT_TRUE(bar.Create(&parent, Rect::FromSize(5, 5, 290, 20)));
  EXPECT_EQ(bar.Pos(), 0);
  struct Case {
    int minimum;
    int maximum;
    int position;
    int shown;
  };
  const Case cases[] = {
      {0, 100, 40, 40}, {0, 100, 140, 100}, {0, 101, 101, 101}, {10, 20, 5, 10}, {0, 0, 3, 0}};
  for (const Case& c : cases) {
    bar.SetRange(c.minimum, c.maximum);
    bar.SetPos(c.position);
    EXPECT_EQ(bar.Pos(), c.shown) << c.minimum << ".." << c.maximum << " at " << c.position;
  }
}

}  // namespace
}  // namespace caldrix::platform
