#pragma once

namespace caldrix {

// A 2D point in single precision. Ground-plane copies of 3D point lists store (x, z) in it.
// Plain record: copied by value, fields in this order.
struct Point2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr bool operator==(const Point2&, const Point2&) = default;
};

constexpr Point2 operator+(const Point2& a, const Point2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point2 operator-(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Point2 operator-(const Point2& a) { return {-a.x, -a.y}; }
constexpr Point2 operator*(const Point2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Point2 operator*(float s, const Point2& a) { return {a.x * s, a.y * s}; }

constexpr float Dot(const Point2& a, const Point2& b) { return a.x * b.x + a.y * b.y; }

// The z component of the 3D cross product of (a.x, a.y, 0) and (b.x, b.y, 0).
constexpr float Cross(const Point2& a, const Point2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace caldrix
