#pragma once

#include "foundation/matrix.h"

namespace caldrix {

// The matrices of the current view kind's camera.
struct Camera {
  Matrix view;
  Matrix inverseView;
  Matrix projection;
  Matrix viewProjection;
  Matrix inverseViewProjection;
};

}  // namespace caldrix
