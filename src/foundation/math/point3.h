#pragma once

#include <cmath>

namespace caldrix {

// A 3D point or vector in single precision. The world is left-handed with Y up; lengths are
// inches. Plain record: copied by value, fields in this order.
struct Point3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Scales the vector to unit length and returns the old length. Only an exact zero length is
  // refused (the vector stays as it is and 0 is returned), so tiny vectors are still scaled.
  // The squares are summed in double: in float they would underflow for a length of 1e-30
  // (refusing a real vector) and overflow for 1e30 (zeroing it).
  float Normalize() {
    const double sum =
        static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    const float length = static_cast<float>(std::sqrt(sum));
    if (length == 0.0f) return 0.0f;
    const double inverse = 1.0 / static_cast<double>(length);
    x = static_cast<float>(x * inverse);
    y = static_cast<float>(y * inverse);
    z = static_cast<float>(z * inverse);
    return length;
  }

  // True when every axis differs by strictly less than `tolerance`.
  static constexpr bool IsNear(const Point3& a, const Point3& b, float tolerance) {
    return (a.x - b.x < tolerance && b.x - a.x < tolerance) &&
           (a.y - b.y < tolerance && b.y - a.y < tolerance) &&
           (a.z - b.z < tolerance && b.z - a.z < tolerance);
  }

  friend constexpr bool operator==(const Point3&, const Point3&) = default;
};

constexpr Point3 operator+(const Point3& a, const Point3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Point3 operator-(const Point3& a, const Point3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Point3 operator-(const Point3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Point3 operator*(const Point3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Point3 operator*(float s, const Point3& a) { return {a.x * s, a.y * s, a.z * s}; }

constexpr float Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The component formula of the left-handed system, the same in single and double precision.
constexpr Point3 Cross(const Point3& a, const Point3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace caldrix
