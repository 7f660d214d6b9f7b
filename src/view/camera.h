#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

// The matrices of the current view kind's camera.
struct Camera {
  // Sets the view matrix of a camera at `position` turned by `heading` about the vertical
  // and tilted by `pitch` (radians), and its inverse; the other matrices stay.
  void LookAt(const Point3& position, float heading, float pitch);

  Matrix view;
  Matrix inverseView;
  Matrix projection;
  Matrix viewProjection;
  Matrix inverseViewProjection;
};

}  // namespace caldrix
