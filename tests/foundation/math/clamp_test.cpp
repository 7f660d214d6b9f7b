#include "foundation/math/clamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace caldrix {
namespace {

// The three clamps differ only where a value is not an ordinary number in range; a table of
// those cases shows each one's answer side by side.
TEST(Clamp, OutOfRangeAndNonFiniteValuesTakeEachClampsAnswer) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    float finite, finiteToFloat, number;  // ClampFinite, ClampFiniteToFloat, ClampNumber
  } const cases[] = {
      {5.0, 5.0f, 5.0f, 5.0f},
      {-3.0, 1.0f, 1.0f, 1.0f},
      {250.0, 100.0f, 100.0f, 100.0f},
      {kNaN, 1.0f, 1.0f, 1.0f},
      {kInf, 1.0f, 1.0f, 100.0f},
      {-kInf, 1.0f, 1.0f, 1.0f},
      // Beyond float's range: read as a double it is still a finite, large number.
      {1e300, 1.0f, 100.0f, 100.0f},
      {-1e300, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // Narrowed the way a float caller would see it: a huge double becomes an infinity.
    const float narrowed = c.value > std::numeric_limits<float>::max() ? HUGE_VALF
                           : c.value < -std::numeric_limits<float>::max()
                               ? -HUGE_VALF
                               : static_cast<float>(c.value);
    EXPECT_EQ(ClampFinite(narrowed, 1.0f, 100.0f), c.finite) << c.value;
    EXPECT_EQ(ClampFiniteToFloat(c.value, 1.0f, 100.0f), c.finiteToFloat) << c.value;
    EXPECT_EQ(ClampNumber(narrowed, 1.0f, 100.0f), c.number) << c.value;
  }
}

}  // namespace
}  // namespace caldrix
