#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"

// Screen rectangles of projected geometry: what an object covers in the current view, clamped
// to the view with a margin and grown to a minimum size, so that even a tiny or edge-on object
// keeps a rectangle that the mouse can hit.

namespace caldrix {

struct Box3;
struct Point3;

// What these functions need of a render pass: its view rectangle in pixels and its
// view-projection matrix. The render pass provides one.
struct ScreenView {
  ViewRect viewRect;
  Matrix viewProjection;
};

// The clamped screen rectangle of the box's eight corners, each moved by `transform` first
// when given; empty when every corner lies behind the eye. Returns `out`.
Box2& GetScreenBoundsOfBox(Box2& out, const Box3& box, const ScreenView& pass,
                           const Matrix* transform = nullptr);

// Grows `rect` by the points (found every `stride` bytes) moved by `transform` and projected,
// then clamps it. When every point lies behind the eye the rectangle stays as it came in.
void GetScreenBounds(Box2& rect, const Matrix& transform, const Point3* points, int count,
                     int stride, const ScreenView& pass);

// Clamps the rectangle to the view widened by 8 pixels, then grows a non-empty rectangle
// narrower or lower than 16 pixels about its centre to 16.
void ClipRectToView(Box2& rect, const ScreenView& pass);

}  // namespace caldrix
