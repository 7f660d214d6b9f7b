/*
 * Computes screen rectangles that enclose projected boxes or point lists. Each point goes through
 * ProjectToScreen and extends the rectangle, even when it is nearer than the near plane, as long
 * as at least one other point is not. The result is then clamped to the view plus a margin and
 * brought up to a minimum size by ClipRectToView.
 */
#include "foundation/math/screenrect.h"

#include <algorithm>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "foundation/math/projection.h"

namespace caldrix {

namespace {

constexpr float kViewMargin = 8.0f;
constexpr float kMinRectSize = 16.0f;

float ClampToRange(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

Box2& GetScreenBoundsOfBox(Box2& out, const Box3& box, const ScreenView& pass,
                           const Matrix* transform) {
  Point3 corners[8];
  box.GetCorners(corners);
  if (transform) transform->TransformPoints(corners, 8);
  out = Box2{};
  bool allBehind = true;
  for (const Point3& corner : corners) {
    Point2 screen;
    const int bits = ProjectToScreen(corner, screen, pass.viewRect, pass.viewProjection);
    // A near-clipped corner still adds its place on the view border, which stretches the rectangle
    // towards the side where the box leaves the view.
    if (!(bits & kClipNear)) allBehind = false;
    out.AddPoint(screen.x, screen.y);
  }
  if (allBehind) out = Box2{};
  ClipRectToView(out, pass);
  return out;
}

void GetScreenBounds(Box2& rect, const Matrix& transform, const Point3* points, int count,
                     int stride, const ScreenView& pass) {
  if (count < 1) return;
  Matrix m = transform;
  m.Multiply(pass.viewProjection);
  // `rect` is extended, not reset, so several calls can gather one rectangle. The copy undoes the
  // border points if every point turns out to be near-clipped.
  const Box2 incoming = rect;
  bool allBehind = true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(points);
  for (int i = 0; i < count; ++i) {
    // `stride` counts bytes, so points can sit inside larger vertices: with a stride of 32, the
    // third is read at byte 64. Widening before the product avoids int overflow on large arrays.
    const auto* point =
        reinterpret_cast<const Point3*>(bytes + static_cast<std::ptrdiff_t>(i) * stride);
    Point2 screen;
    const int bits = ProjectToScreen(*point, screen, pass.viewRect, m);
    if (!(bits & kClipNear)) allBehind = false;
    rect.AddPoint(screen.x, screen.y);
  }
  if (allBehind) {
    rect = incoming;
    return;
  }
  ClipRectToView(rect, pass);
}

void ClipRectToView(Box2& rect, const ScreenView& pass) {
  const ViewRect& v = pass.viewRect;
  const float left = v.x - kViewMargin;
  const float right = v.x + v.width + kViewMargin;
  const float top = v.y - kViewMargin;
  const float bottom = v.y + v.height + kViewMargin;
  // A rectangle wholly off one side collapses onto the margin line here and is widened again
  // below: left of a view at x = 0, both bounds become -8 and end as -16 and 0. The result can
  // therefore reach past the margin.
  rect.minX = ClampToRange(rect.minX, left, right);
  rect.maxX = ClampToRange(rect.maxX, left, right);
  rect.minY = ClampToRange(rect.minY, top, bottom);
  rect.maxY = ClampToRange(rect.maxY, top, bottom);
  // Written so that a NaN bound also leaves the rectangle as it is.
  if (!(rect.minX <= rect.maxX && rect.minY <= rect.maxY)) return;
  const float width = rect.maxX - rect.minX;
  const float height = rect.maxY - rect.minY;
  // Growth is about the centre and leaves a side that is already long enough at its size: 100 by 4
  // becomes 100 by 16.
  if (width < kMinRectSize || height < kMinRectSize) {
    const float cx = (rect.minX + rect.maxX) * 0.5f;
    const float cy = (rect.minY + rect.maxY) * 0.5f;
    const float halfW = std::max(width, kMinRectSize) * 0.5f;
    const float halfH = std::max(height, kMinRectSize) * 0.5f;
    rect = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
  }
}

}  // namespace caldrix
