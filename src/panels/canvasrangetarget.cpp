/*
 * Passes a range's curve and icons on to the canvas, converting the points, colour and rectangle
 * to the canvas's own types.
 */
#include "panels/canvasrangetarget.h"

#include "platform/canvas.h"
#include "ui/stripicons.h"

namespace caldrix {

void CanvasRangeTarget::DrawLine(const std::vector<Point2>& points, uint32_t colorRef) {
  std::vector<platform::PointF> line;
  line.reserve(points.size());
  for (const Point2& p : points) line.push_back({p.x, p.y});
  canvas_.SetPen(platform::Color::FromColorRef(colorRef), 1);
  canvas_.Polyline(line);
}

void CanvasRangeTarget::DrawStripIcon(const Rect& rect, int icon) {
  // Qualified because the plain name would find this method and hide the free function.
  caldrix::DrawStripIcon(canvas_, {rect.left, rect.top, rect.right, rect.bottom}, icon, false);
}

}  // namespace caldrix
