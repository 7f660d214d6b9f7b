/*
 * Checks the cursor's show count, cursors made from pictures, and the stack of override cursors.
 * The count and the stack outlive a single call, so the tests bring both back to where they began.
 */
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

TEST(Cursor, ShowingAndHidingAreCounted) {
  kit::App();
  // The count starts at 0; a hide takes one off and a show adds one. The last step ends at 0
  // again.
  const int sequence[][2] = {{false, -1}, {false, -2}, {true, -1},
                             {true, 0},   {true, 1},   {false, 0}};
  for (const auto& [show, count] : sequence) EXPECT_EQ(ShowCursor(show), count);
}

TEST(Cursor, PicturesMakeCursorsAndBadOnesAreNull) {
  kit::App();
  Image picture(16, 16);
  picture.Fill({0, 0, 0, 255});
  EXPECT_FALSE(Cursor::FromImage(picture, {0, 0}).IsNull());
  EXPECT_FALSE(Cursor::FromImage(picture, {15, 15}).IsNull());
  EXPECT_FALSE(Cursor().IsNull());
  EXPECT_FALSE(Cursor(Cursor::Shape::kWait).IsNull());
  struct Case {
    Image image;
    Point hot;
  };
  // The hot spot must lie inside the picture: for 16 x 16 that is 0 to 15, so 16 and -1 are
  // refused, as is an empty picture.
  const Case cases[] = {{Image(), {0, 0}}, {picture, {16, 0}}, {picture, {0, -1}}};
  for (const Case& c : cases) {
    PlatformLogLines log;
    EXPECT_TRUE(Cursor::FromImage(c.image, c.hot).IsNull()) << c.hot.x << "," << c.hot.y;
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(Cursor, OverrideCursorsNestAndAnExtraPopIsReported) {
  kit::App();
  PushOverrideCursor(Cursor(Cursor::Shape::kWait));
  PushOverrideCursor(Cursor(Cursor::Shape::kHand));
  ShowCursor(false);
  ShowCursor(true);
  PopOverrideCursor();
  PopOverrideCursor();
  PlatformLogLines log;
  // Both pushes are already undone, so this pop finds nothing and leaves a log line.
  PopOverrideCursor();
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace caldrix::platform
