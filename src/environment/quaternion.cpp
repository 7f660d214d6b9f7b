/*
 * Turns unit quaternions into rotation matrices and blends between two of them.
 */
#include "environment/quaternion.h"

#include <cmath>

namespace caldrix {

Matrix QuaternionToMatrix(const Quaternion& q) {
  Matrix m;
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // A quarter turn about z has z = w = 0.7071: this entry becomes 0 and the next one 1, so the x
  // axis maps to +y.
  m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  m.m[0][1] = 2.0f * (x * y + z * w);
  m.m[0][2] = 2.0f * (x * z - y * w);
  m.m[1][0] = 2.0f * (x * y - z * w);
  m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  m.m[1][2] = 2.0f * (y * z + x * w);
  m.m[2][0] = 2.0f * (x * z + y * w);
  m.m[2][1] = 2.0f * (y * z - x * w);
  m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return m;
}

Quaternion QuaternionSlerp(const Quaternion& q0, const Quaternion& q1, float t) {
  float c = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  float s1 = t;
  // q and -q are the same rotation; a negative dot product means the other sign is nearer, so q1's
  // weight is negated.
  if (c < 0.0f) {
    c = -c;
    s1 = -t;
  }
  float s0 = 1.0f - t;
  // Below this the arc is too short for sin(theta) to divide by safely.
  if (1.0f - c > 0.001f) {
    const float theta = std::acos(c);
    const float sinTheta = std::sin(theta);
    s0 = std::sin(theta * (1.0f - t)) / sinTheta;
    // `s1` still carries its sign, and sin(-a) = -sin(a) keeps the flip.
    s1 = std::sin(theta * s1) / sinTheta;
  }
  return {s0 * q0.x + s1 * q1.x, s0 * q0.y + s1 * q1.y, s0 * q0.z + s1 * q1.z,
          s0 * q0.w + s1 * q1.w};
}

}  // namespace caldrix
