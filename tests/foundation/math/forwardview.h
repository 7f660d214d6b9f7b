#pragma once

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/screenrect.h"

namespace caldrix::test {

// A camera at the origin looking along +Z with a 90° view into a 400 × 400 view at (0, 0):
// at depth z, x = ±z reaches the view's edges.
inline ScreenView ForwardView() {
  ScreenView pass;
  Matrix view;
  view.SetLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  Matrix projection;
  projection.SetPerspective(kHalfPiF, 1.0f, 1.0f, 1000.0f);
  pass.viewRect = {0, 0, 400, 400};
  pass.viewProjection = view;
  pass.viewProjection.Multiply(projection);
  return pass;
}

}  // namespace caldrix::test
