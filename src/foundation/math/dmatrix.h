#pragma once

#include "foundation/math/dpoint3.h"

namespace caldrix {

// The double-precision twin of `Matrix`, with the same layout and conventions (row vectors,
// left-handed, post-multiplying edits). The default is the identity.
struct DMatrix {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  // this = this·other.
  void Multiply(const DMatrix& other);
  // An angle of exactly 0 changes nothing.
  void RotateX(double angle);
  void RotateY(double angle);
  // Inverts in place; an exactly zero or not-finite determinant logs "Matrix is
  // non-invertable" and leaves the identity.
  void Invert();
  // Each point becomes (x, y, z, 1)·M with the affine part only.
  void TransformPoints(DPoint3* points, int count) const;
  // The view matrix of a camera. Unlike the float version there is no identity fallback:
  // directions too short to normalize are used as they are.
  void SetLookAt(const DPoint3& eye, const DPoint3& target, const DPoint3& up);

  friend constexpr bool operator==(const DMatrix&, const DMatrix&) = default;
};

}  // namespace caldrix
