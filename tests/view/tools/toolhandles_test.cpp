/*
 * Checks where the scale and rotate handles of a screen box can be hit, how their sizes grow with
 * the DPI, and when a box shows none.
 */
#include "view/tools/toolhandles.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(ToolHandlesTest, SizesFollowTheScreensDpi) {
  EXPECT_EQ(ToolHandles(96).pickRadiusSquared(), 256);
  // At 96 DPI the radius is 16 pixels and the smallest box 32; 144 DPI makes that one and a half
  // times as large, 48.
  EXPECT_EQ(ToolHandles(96).minBoxSize(), 32);
  EXPECT_EQ(ToolHandles(144).minBoxSize(), 48);
}

TEST(ToolHandlesTest, HitTestPicksTheNearerHandleAndTheRotateOneOnATie) {
  const ToolHandles handles(96);
  // Left, top, right, bottom: rotate sits at the left top corner and scale at the right top.
  const float box[4] = {100, 100, 200, 200};
  struct Case {
    WindowPoint point;
    int expected;
  } cases[] = {
      {{200, 100}, ToolHandles::kScale},  {{100, 100}, ToolHandles::kRotate},
      {{110, 110}, ToolHandles::kRotate},  // 200 squared pixels, inside the radius
      {{116, 100}, ToolHandles::kNone},    // exactly on the radius misses
      {{150, 100}, ToolHandles::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handles.HitTest({4, 5}, box, c.point), c.expected) << c.point.x;
  }
  // Equally near both corners: a box narrower than the pick radius.
  const float narrow[4] = {100, 100, 110, 140};
  // The point is five pixels from both corners. With 4 alone in the list only scale can answer.
  EXPECT_EQ(handles.HitTest({4, 5}, narrow, {105, 100}), ToolHandles::kRotate);
  EXPECT_EQ(handles.HitTest({4}, narrow, {105, 100}), ToolHandles::kScale);
  EXPECT_EQ(handles.HitTest({3, 6}, box, {100, 100}), ToolHandles::kNone);
  const float inverted[4] = {200, 100, 100, 200};
  EXPECT_EQ(handles.HitTest({4, 5}, inverted, {100, 100}), ToolHandles::kNone);
}

TEST(ToolHandlesTest, ABoxBelowTheMinimumSizeHasNoHandles) {
  const ToolHandles handles(96);
  const float small[4] = {100, 100, 131, 131};
  EXPECT_EQ(handles.HitTest({4, 5}, small, {100, 100}), ToolHandles::kNone);
  EXPECT_FALSE(handles.Shows(ToolHandles::kRotate, small, false));
  // One side of the minimum size is enough: 32 wide passes though only 10 high, while 31 by 31
  // fails.
  const float enough[4] = {100, 100, 132, 110};
  EXPECT_TRUE(handles.Shows(ToolHandles::kRotate, enough, false));
  EXPECT_FALSE(handles.Shows(ToolHandles::kRotate, enough, true));
  EXPECT_FALSE(handles.Shows(3, enough, false));
}

}  // namespace
}  // namespace caldrix
