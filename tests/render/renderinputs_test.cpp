#include "render/renderinputs.h"

#include <gtest/gtest.h>

namespace caldrix::test {
namespace {

// Every wind user (the plant and cloth shaders, the pass constants) reads the setting
// through these two, so one table pins them all.
TEST(RenderInputsTest, WindAmountGivesItsModeAndStrength) {
  struct Case {
    int windAmount;
    int mode;
    float strength;
  } cases[] = {
      {0, 2, 0.25f}, {1, 1, 0.0f},  {2, 2, 0.25f},  {3, 3, 0.5f},
      {4, 4, 1.0f},  {5, -1, 0.0f}, {-1, -1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windAmount);
    EXPECT_EQ(WindModeOfAmount(c.windAmount), c.mode);
    EXPECT_EQ(WindModeStrength(WindModeOfAmount(c.windAmount)), c.strength);
  }
  EXPECT_EQ(WindModeStrength(0), 0.0f);
}

}  // namespace
}  // namespace caldrix::test
