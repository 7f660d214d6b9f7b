#pragma once

#include <array>

namespace caldrix {

// The colour matrix of image adjustment: one linear map of (red, green, blue) plus an offset.
// Rows 0 to 2 are the linear part L (row i holds what input channel i adds to each output
// channel), row 3 is the offset o, so a colour c maps to c·L + o. The default is the identity.
struct Affine3x4 {
  float m[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};

  // c·L + o.
  std::array<float, 3> Apply(const std::array<float, 3>& colour) const;

  // Replaces this by this followed by `other`: every row r of this, the offset row included,
  // becomes r·L(other) + o(other).
  void Multiply(const Affine3x4& other);

  // Follows this by a rotation of the hue by `angle` radians about the grey axis, done in a
  // frame sheared so that colours keep their luminance 0.3·r + 0.59·g + 0.11·b.
  void RotateHue(float angle);

  friend constexpr bool operator==(const Affine3x4&, const Affine3x4&) = default;
};

}  // namespace caldrix
