#pragma once

#include <cmath>

#include "foundation/math/point2.h"

namespace caldrix {

// A 2D point in double precision; the double polygon lists use it. Plain record: copied by
// value, fields in this order.
struct DPoint2 {
  double x = 0.0;
  double y = 0.0;

  friend constexpr bool operator==(const DPoint2&, const DPoint2&) = default;
};

constexpr DPoint2 operator+(const DPoint2& a, const DPoint2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr DPoint2 operator-(const DPoint2& a, const DPoint2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr DPoint2 operator-(const DPoint2& a) { return {-a.x, -a.y}; }
constexpr DPoint2 operator*(const DPoint2& a, double s) { return {a.x * s, a.y * s}; }
constexpr DPoint2 operator*(double s, const DPoint2& a) { return {a.x * s, a.y * s}; }

constexpr double Dot(const DPoint2& a, const DPoint2& b) { return a.x * b.x + a.y * b.y; }

// The z component of the 3D cross product of (a.x, a.y, 0) and (b.x, b.y, 0).
constexpr double Cross(const DPoint2& a, const DPoint2& b) { return a.x * b.y - a.y * b.x; }

// The length of `v`.
inline double Length(const DPoint2& v) { return std::sqrt(Dot(v, v)); }

// `v` scaled to unit length; a zero vector stays as it is.
inline DPoint2 Unit(const DPoint2& v) {
  const double length = Length(v);
  return length > 0.0 ? v * (1.0 / length) : v;
}

constexpr DPoint2 ToDPoint2(const Point2& p) { return {p.x, p.y}; }
constexpr Point2 ToPoint2(const DPoint2& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace caldrix
