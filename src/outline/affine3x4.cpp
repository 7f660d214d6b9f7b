#include "outline/affine3x4.h"

#include <cmath>

namespace caldrix {

namespace {

// A matrix from its linear rows, with a zero offset.
Affine3x4 Linear(float r00, float r01, float r02, float r10, float r11, float r12, float r20,
                 float r21, float r22) {
  Affine3x4 a;
  const float rows[3][3] = {{r00, r01, r02}, {r10, r11, r12}, {r20, r21, r22}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a.m[i][j] = rows[i][j];
  }
  return a;
}

}  // namespace

std::array<float, 3> Affine3x4::Apply(const std::array<float, 3>& colour) const {
  std::array<float, 3> out{};
  for (int j = 0; j < 3; ++j) {
    out[j] = colour[0] * m[0][j] + colour[1] * m[1][j] + colour[2] * m[2][j] + m[3][j];
  }
  return out;
}

void Affine3x4::Multiply(const Affine3x4& other) {
  float result[4][3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      result[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j] +
                     other.m[3][j];
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) m[i][j] = result[i][j];
  }
}

void Affine3x4::RotateHue(float angle) {
  const float r2 = 1.0f / std::sqrt(2.0f);
  const float r3 = 1.0f / std::sqrt(3.0f);
  const float r23 = std::sqrt(2.0f) / std::sqrt(3.0f);
  Affine3x4 t;
  // Turn the grey axis onto z: about x by 45°, then about y.
  t.Multiply(Linear(1, 0, 0, 0, r2, r2, 0, -r2, r2));
  t.Multiply(Linear(r23, 0, r3, 0, 1, 0, -r3, 0, r23));
  // Shear so that the plane of equal luminance is horizontal, rotate in it, shear back.
  const std::array<float, 3> luminance = t.Apply({0.3f, 0.59f, 0.11f});
  const float sx = luminance[0] / luminance[2];
  const float sy = luminance[1] / luminance[2];
  t.Multiply(Linear(1, 0, sx, 0, 1, sy, 0, 0, 1));
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  t.Multiply(Linear(c, s, 0, -s, c, 0, 0, 0, 1));
  t.Multiply(Linear(1, 0, -sx, 0, 1, -sy, 0, 0, 1));
  // Turn the grey axis back.
  t.Multiply(Linear(r23, 0, -r3, 0, 1, 0, r3, 0, r23));
  t.Multiply(Linear(1, 0, 0, 0, r2, -r2, 0, r2, r2));
  Multiply(t);
}

}  // namespace caldrix
