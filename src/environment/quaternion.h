#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"

// Rotation quaternions {x, y, z, w} (w the scalar part), as skeletal animation and camera paths
// keep their orientations.

namespace caldrix {

// The rotation matrix of a unit quaternion (row vectors). The quaternion is taken as it is, not
// normalised first, so that stored keys give the same matrices wherever they are read.
Matrix QuaternionToMatrix(const Quaternion& q);

// From `q0` (t = 0) to `q1` (t = 1) along the shorter arc; nearly equal orientations are
// blended linearly. The result is not normalised.
Quaternion QuaternionSlerp(const Quaternion& q0, const Quaternion& q1, float t);

}  // namespace caldrix
