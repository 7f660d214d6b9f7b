#include "persist/waitcursor.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(WaitCursorTest, DepthCountsTheLivingObjects) {
  EXPECT_EQ(GetWaitCursorDepth(), 0);
  {
    WaitCursor outer;
    {
      WaitCursor inner;
      EXPECT_EQ(GetWaitCursorDepth(), 2);
    }
    // The viewports keep the wait cursor until the last one goes.
    EXPECT_EQ(GetWaitCursorDepth(), 1);
  }
  EXPECT_EQ(GetWaitCursorDepth(), 0);
}

}  // namespace
}  // namespace caldrix
