/*
 * Works out pixel distances for click tools, constrains segments to 45 degree directions and draws
 * the points and lines shown during entry. SamePointRadius2, CloseRadius2 and ScreenDistance2 all
 * answer squared whole pixels, so they compare directly without a square root. The radii and the
 * rubber band's width grow with PointEntryScale.
 */
#include "view/tools/pointentry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "render/shaders/interface/screensprite.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snapenvironment.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr float kSamePointPixels = 7.0f;
constexpr float kClosePixels = 14.0f;
// The rubber band's width in pixels at 96 dpi, and its texture.
constexpr float kBandWidth = 2.0f;
constexpr const char* kBandTexture = "data\\ui\\litline.dds";

// The radius is scaled and rounded to a whole pixel before squaring: at scale 1.5 the 7 pixel
// radius gives 10.5, rounded to 11, so 121.
int64_t Squared(float pixels) {
  const auto r = static_cast<int64_t>(std::lround(pixels * PointEntryScale()));
  return r * r;
}

// The sign of a difference, 0 within 1e-5 of zero.
float SignOf(float v) { return v < -1e-5f ? -1.0f : (v > 1e-5f ? 1.0f : 0.0f); }

// The nearest whole pixel; false beyond the 32-bit range.
bool RoundPixel(float v, int64_t& out) {
  // Written as a negated less-than so that NaN, for which the comparison is false, is refused too.
  if (!(std::fabs(v) < 2147483648.0f)) return false;
  out = std::lround(v);
  return true;
}

}  // namespace

float PointEntryScale() { return std::max(GetSnapEnvironment().InterfaceScale(), 1.0f); }

int64_t SamePointRadius2() { return Squared(kSamePointPixels); }

int64_t CloseRadius2() { return Squared(kClosePixels); }

int64_t ScreenDistance2(const Point3& a, const Point3& b) {
  constexpr int64_t kFar = std::numeric_limits<int32_t>::max();
  ScreenView view;
  if (!GetSnapEnvironment().GetScreenView(view)) return kFar;
  Point2 sa, sb;
  ProjectToScreen(a, sa, view.viewRect, view.viewProjection);
  ProjectToScreen(b, sb, view.viewRect, view.viewProjection);
  int64_t ax, ay, bx, by;
  if (!RoundPixel(sa.x, ax) || !RoundPixel(sa.y, ay) || !RoundPixel(sb.x, bx) ||
      !RoundPixel(sb.y, by)) {
    return kFar;
  }
  const int64_t dx = ax - bx;
  const int64_t dy = ay - by;
  // Capped so that a very long distance, 46341 pixels or more, reads the same as one that could
  // not be measured.
  return std::min(dx * dx + dy * dy, kFar);
}

Point3 ConstrainTo45(const Point3& from, const Point3& to) {
  float dx = to.x - from.x;
  float dz = to.z - from.z;
  const float ax = std::fabs(dx);
  const float az = std::fabs(dz);
  // The larger difference is kept and the smaller one adjusted: dx 10, dz 6 becomes 10, 10 because
  // 10 is below 12, while dx 10, dz 4 becomes 10, 0 because 10 is not below 8.
  if (ax > az) {
    dz = ax < 2.0f * az ? SignOf(dz) * ax : 0.0f;
  } else {
    dx = az < 2.0f * ax ? SignOf(dx) * az : 0.0f;
  }
  return {from.x + dx, to.y, from.z + dz};
}

void DrawPointLine(SnapCanvas& canvas, const std::vector<Point3>& points, const Point3& current,
                   const Settings* settings) {
  if (points.empty()) {
    DrawPointMarker(canvas, current);
    return;
  }
  // A copy, since the cursor's point joins the line only for this drawing.
  std::vector<Point3> list = points;
  list.push_back(current);
  const uint32_t colour = !settings
                              ? 0xFFFFFFFFu
                              : (canvas.ViewKind() == View::kPlan ? settings->PlanAddShapeColor
                                                                  : settings->AddShapeColor);
  canvas.DrawPolyline(list, false, colour);
  for (const Point3& p : list) DrawPointMarker(canvas, p);
}

void DrawPointMarker(SnapCanvas& canvas, const Point3& point) {
  const ScreenView view = canvas.GetView();
  Point2 screen;
  // A result of 0 means that no clip flag is set; a clipped point gets no marker.
  if (ProjectToScreen(point, screen, view.viewRect, view.viewProjection) == 0) {
    canvas.DrawSprite(Shape::kPointTexture, screen, MarkerHalfSize(), Shape::kMarkerColor, 0.0f);
  }
}

void DrawRubberBand(SnapCanvas& canvas, const std::vector<Point3>& points, bool closed) {
  const View* view = View::Global();
  const Settings* settings = view ? view->host().GetSettings() : nullptr;
  const uint32_t colour = !settings
                              ? 0xFFFFFFFFu
                              : (canvas.ViewKind() == View::kPlan ? settings->PlanAddShapeColor
                                                                  : settings->AddShapeColor);
  canvas.DrawWidePolyline(points, closed, kBandWidth * PointEntryScale(), kBandTexture, colour);
}

}  // namespace caldrix
