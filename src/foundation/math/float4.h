#pragma once

#include <type_traits>

namespace caldrix {

// Four floats: a homogeneous point, a row or column of a matrix, or (as `Quaternion`) a
// rotation with w the scalar part. Plain record: copied by value, fields in this order.
struct Float4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  // True when every component differs by strictly less than `tolerance`.
  static constexpr bool IsNear(const Float4& a, const Float4& b, float tolerance) {
    return (a.x - b.x < tolerance && b.x - a.x < tolerance) &&
           (a.y - b.y < tolerance && b.y - a.y < tolerance) &&
           (a.z - b.z < tolerance && b.z - a.z < tolerance) &&
           (a.w - b.w < tolerance && b.w - a.w < tolerance);
  }

  friend constexpr bool operator==(const Float4&, const Float4&) = default;
};

// A rotation quaternion (x, y, z, w), w the scalar part.
using Quaternion = Float4;

// A 2D rectangle, in screen pixels for the screen rectangles of projected geometry. It is
// empty when a minimum exceeds its maximum; the default is the empty rectangle (9999999 stands
// for no value), so that the first point added sets both bounds.
struct Box2 {
  float minX = 9999999.0f;
  float minY = 9999999.0f;
  float maxX = -9999999.0f;
  float maxY = -9999999.0f;

  constexpr bool IsEmpty() const { return minX > maxX || minY > maxY; }

  // Grows the rectangle to include (x, y).
  constexpr void AddPoint(float x, float y) {
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }

  friend constexpr bool operator==(const Box2&, const Box2&) = default;
};

// The target rectangle of a projection to the screen, in pixels.
struct ViewRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  friend constexpr bool operator==(const ViewRect&, const ViewRect&) = default;
};

// A colour with components in 0..1 (material colours).
struct ColorF {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  friend constexpr bool operator==(const ColorF&, const ColorF&) = default;
};

// These records share one layout: renderer uploads and stored blocks copy them as four floats.
static_assert(sizeof(Float4) == 4 * sizeof(float) && std::is_standard_layout_v<Float4>);
static_assert(sizeof(Box2) == sizeof(Float4) && std::is_standard_layout_v<Box2>);
static_assert(sizeof(ViewRect) == sizeof(Float4) && std::is_standard_layout_v<ViewRect>);
static_assert(sizeof(ColorF) == sizeof(Float4) && std::is_standard_layout_v<ColorF>);

}  // namespace caldrix
