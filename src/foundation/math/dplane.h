#pragma once

#include "foundation/math/dpoint3.h"

namespace caldrix {

// The double-precision twin of `Plane`: a·x + b·y + c·z + d = 0 with a unit or zero normal.
struct DPlane {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;

  constexpr double Distance(const DPoint3& p) const { return a * p.x + b * p.y + c * p.z + d; }

  // True when all four coefficients differ by strictly less than `tolerance`.
  constexpr bool NearlyEquals(const DPlane& other, double tolerance) const {
    auto near = [tolerance](double x, double y) { return x - y < tolerance && y - x < tolerance; };
    return near(a, other.a) && near(b, other.b) && near(c, other.c) && near(d, other.d);
  }

  friend constexpr bool operator==(const DPlane&, const DPlane&) = default;
};

}  // namespace caldrix
