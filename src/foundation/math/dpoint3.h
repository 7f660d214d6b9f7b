#pragma once

#include "foundation/math/point3.h"

namespace caldrix {

// A 3D point or vector in double precision, for geometry that needs it (arcs, double polygon
// tests, mesh booleans). Plain record: copied by value, fields in this order.
struct DPoint3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  // Scales the vector to unit length and returns the old length. A length of at most 1e-5
  // leaves the vector unchanged and returns 0.
  double Normalize() {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length <= 1e-5) return 0.0;
    const double inverse = 1.0 / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return length;
  }

  // The ground-plane heading atan2(-z, x) in radians. Unlike the float GetHeadingXZ, a
  // ground-plane length of at most 1e-5 uses x and z unnormalized, so a zero vector gives pi/2.
  double GetHeadingXZ() const;

  // True when every axis differs by strictly less than `tolerance`.
  static bool NearlyEquals(const DPoint3& a, const DPoint3& b, double tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
  }

  friend constexpr bool operator==(const DPoint3&, const DPoint3&) = default;
};

constexpr DPoint3 operator+(const DPoint3& a, const DPoint3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr DPoint3 operator-(const DPoint3& a, const DPoint3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr DPoint3 operator-(const DPoint3& a) { return {-a.x, -a.y, -a.z}; }
constexpr DPoint3 operator*(const DPoint3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr DPoint3 operator*(double s, const DPoint3& a) { return {a.x * s, a.y * s, a.z * s}; }

constexpr double Dot(const DPoint3& a, const DPoint3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr DPoint3 Cross(const DPoint3& a, const DPoint3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr DPoint3 ToDPoint3(const Point3& p) { return {p.x, p.y, p.z}; }
constexpr Point3 ToPoint3(const DPoint3& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

}  // namespace caldrix
