/*
 * Finds the point that the cursor should jump to among grid points and the features of outlines.
 * SnapPoint starts a query through Begin, which stores the cursor, its screen position, the
 * tolerance and the type mask, and then offers the grid, the objects and the current tool's
 * candidates in that order. A candidate has to lie close to the cursor on the screen and has to
 * pass Accepts, which compares it with the best one so far by kind and subkind. The winner stays
 * in result_, with its rank and source beside it, until a later call replaces it. Distances for
 * the tolerance are squared pixels, while positions are world units with x and z as the ground
 * plane.
 */
#include "view/snap/snapengine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/projection.h"
#include "foundation/polylines/polyline.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "view/snap/snapenvironment.h"
#include "view/tools/tool.h"

namespace caldrix {

namespace {

constexpr uint32_t kTipNamesString = 10231;
// The grown-box margin around an outline, inches.
constexpr float kBoxMargin = 24.0f;
// Nearest-point searches report this distance (or more) when there is no point.
constexpr double kNoNearest = 9999999.0;

// One list for all engines, filled by the first one constructed; empty means not loaded yet.
std::vector<std::string>& TipNames() {
  static std::vector<std::string> names;
  return names;
}

int& TipFont() {
  static int font = 0;
  return font;
}

bool IsFinite(const DPoint3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Curve points need the shape's matrix before they can be compared with the cursor. Outline points
// are used as they are.
Point3 WorldPoint(const Shape& shape, const Point3& p) {
  Point3 out;
  shape.matrix.TransformCoord(out, p);
  return out;
}

}  // namespace

// ---- Tip names -------------------------------------------------------------------------

bool ParseSnapTipNames(const std::string& text, std::vector<std::string>& names) {
  // Nine names are needed because SnapTipIndex returns positions 0 to 8. On false, `names` still
  // holds whatever the text was split into.
  names.clear();
  SplitString(text, names, ',');
  return names.size() == 9;
}

const std::vector<std::string>& SnapTipNames() { return TipNames(); }

int SnapTipFont() { return TipFont(); }

// The position of a single kind's name in SnapTipNames. The order of the names is unrelated to the
// ranking of the kinds. Anything that is not exactly one known kind gives -1, which must be
// checked before indexing.
int SnapTipIndex(int kind) {
  switch (kind) {
    case kSnapGrid:
      return 1;
    case kSnapEdge:
      return 0;
    case kSnapTangent:
      return 5;
    case kSnapExtension:
      return 8;
    case kSnapPerpendicular:
      return 4;
    case kSnapMidpoint:
      return 3;
    case kSnapPoint:
      return 2;
    case kSnapCenter:
      return 6;
    case kSnapArc:
      return 7;
    default:
      return -1;
  }
}

// ---- Grid ------------------------------------------------------------------------------

bool RoundToGrid(const DPoint3& p, double size, float angle, double depth, DPoint3& out) {
  // The negated comparison also turns away a size that is not a number. `out` is left untouched
  // whenever the result is false.
  if (!(size > 0.0) || !std::isfinite(size) || !IsFinite(p) || !std::isfinite(depth) ||
      !std::isfinite(angle)) {
    return false;
  }
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  // Turned by -angle about the grid's origin (0, depth).
  const double x = p.x;
  const double z = p.z - depth;
  const double rx = x * c + z * s;
  const double rz = z * c - x * s;
  // With size 12, angle 0 and depth 100, the point x = 17, z = 95 has the grid coordinates 17 and
  // -5. These round to steps 1 and 0, which gives x = 12, z = 100.
  const double kx = std::round(rx / size);
  const double kz = std::round(rz / size);
  constexpr double kLimit = 2147483647.0;
  // Converting a double outside the range of int32_t is undefined, so a point that many steps away
  // is refused first. The form of the test also catches a quotient that is not a number.
  if (!(std::fabs(kx) <= kLimit) || !(std::fabs(kz) <= kLimit)) return false;
  const double gx = static_cast<double>(static_cast<int32_t>(kx)) * size;
  const double gz = static_cast<double>(static_cast<int32_t>(kz)) * size;
  // Turned back by +angle.
  out.x = gx * c - gz * s;
  out.z = gz * c + gx * s + depth;
  out.y = p.y;
  return true;
}

// ---- Construction and queries ------------------------------------------------------------

SnapEngine::SnapEngine() {
  if (!TipNames().empty()) return;
  TipFont() = GetFontList().FindFontWithFallback("Segoe UI");
  std::vector<std::string> names;
  // Parsed into a local list, so that a failure leaves the shared one empty and a partial list is
  // never handed out.
  if (!ParseSnapTipNames(GetResString(kTipNamesString), names)) {
    ReportFatalError("Invalid snap types (expected 9)");
    return;
  }
  TipNames() = std::move(names);
}

// Drops the rank and the axis lock of the last query and reloads the type mask. The last result
// and its source are not touched.
void SnapEngine::Reset() {
  bestKind_ = 0;
  bestSubkind_ = 0;
  acceptedCount_ = 0;
  axisLock_ = kSnapLockNone;
  const Settings* settings = GetSnapEnvironment().GetSettings();
  typeMask_ = settings ? static_cast<int>(settings->SnapTypes) : 0;
}

double SnapEngine::GridSize() const {
  const Settings* settings = GetSnapEnvironment().GetSettings();
  // 0 stands for no grid; RoundToGrid refuses that size.
  return settings ? static_cast<double>(settings->GridSize) : 0.0;
}

bool SnapEngine::ScreenDistance2(const DPoint3& point, double& distance2) const {
  ScreenView view;
  if (!GetSnapEnvironment().GetScreenView(view)) return false;
  Point2 screen;
  ProjectToScreen(ToPoint3(point), screen, view.viewRect, view.viewProjection);
  const double dx = static_cast<double>(screen.x) - cursorScreenX_;
  const double dy = static_cast<double>(screen.y) - cursorScreenY_;
  distance2 = dx * dx + dy * dy;
  // Begin sets the cursor's screen position to NaN when there is no view. The distance is then not
  // finite, and the candidate fails here without a separate flag.
  return std::isfinite(distance2);
}

bool SnapEngine::PassesScreen(const DPoint3& point) const {
  double d2 = 0.0;
  // The comparison is strict, so with a tolerance of 0 not even a point exactly under the cursor
  // passes.
  return ScreenDistance2(point, d2) && d2 < tolerance2_;
}

bool SnapEngine::Accepts(const DPoint3& p, int kind, int subkind) const {
  if ((kind & typeMask_) == 0) return false;
  // Kinds rank by their numeric value, then by subkind. An equal rank is accepted, so among equals
  // the last one offered wins, not the nearest.
  if (kind < bestKind_ || (kind == bestKind_ && subkind < bestSubkind_)) return false;
  if (axisLock_ == kSnapLockX) {
    // Locked to X, the point may move along x only, so its z has to match the cursor's to within
    // 0.01 units. The limit is squared: a difference of 0.005 passes and 0.02 does not.
    const double dz = p.z - cursor_.z;
    if (!(dz * dz <= 0.0001)) return false;
  } else if (axisLock_ == kSnapLockZ) {
    const double dx = p.x - cursor_.x;
    if (!(dx * dx <= 0.0001)) return false;
  }
  return true;
}

// Records without testing, so callers run PassesScreen and Accepts first. SnapPoint reads
// acceptedCount_ to learn whether an extra anchor added anything.
void SnapEngine::Take(const DPoint3& point, int kind, int subkind) {
  result_ = point;
  bestKind_ = kind;
  bestSubkind_ = subkind;
  ++acceptedCount_;
}

void SnapEngine::ClearSource() {
  sourceObject_ = ObjectRef{};
  sourceSlot_ = -1;
  toolSource_ = nullptr;
}

void SnapEngine::SetSource(const Shape* shape) {
  ClearSource();
  if (!shape) return;
  // An object's shape is remembered by handle and shape index, so that source() can look it up
  // again later. Without an object being offered, the bare pointer is kept, and that shape has to
  // outlive its use through source().
  if (offering_) {
    sourceObject_ = offering_->handle;
    sourceSlot_ = shape->shapeIndex;
  } else {
    toolSource_ = shape;
  }
}

const Shape* SnapEngine::source() const {
  if (toolSource_) return toolSource_;
  if (sourceSlot_ < 0) return nullptr;
  ObjectTable* table = GetObjectTable();
  Object* object = table ? table->ResolveObject(sourceObject_) : nullptr;
  if (!object) return nullptr;
  const Shape* shape = object->GetShape();
  // The object may have been given another shape since the query, so the index has to match before
  // the shape is returned.
  return shape && shape->shapeIndex == sourceSlot_ ? shape : nullptr;
}

void SnapEngine::Begin(const DPoint3& anchor, const DPoint3& cursor, int axisLock, int typeMask) {
  SnapEnvironment& env = GetSnapEnvironment();
  const Settings* settings = env.GetSettings();
  bestKind_ = 0;
  bestSubkind_ = 0;
  // The anchor is brought to the cursor's height, so the two differ in plan only; its own height
  // is kept separately.
  anchor_ = {anchor.x, cursor.y, anchor.z};
  anchorHeight_ = anchor.y;
  cursor_ = cursor;
  // A query in which nothing is accepted returns the cursor itself.
  result_ = cursor;
  ScreenView view;
  cursorScreenX_ = cursorScreenY_ = std::nan("");
  if (env.GetScreenView(view)) {
    Point2 screen;
    ProjectToScreen(ToPoint3(cursor), screen, view.viewRect, view.viewProjection);
    cursorScreenX_ = screen.x;
    cursorScreenY_ = screen.y;
  }
  queryActive_ = true;
  // The tolerance grows with the interface scale: 10 pixels at scale 1.5 are 15, stored as 225.
  const double tolerance =
      settings ? static_cast<double>(settings->SnapTolerance) * env.InterfaceScale() : 0.0;
  tolerance2_ = tolerance * tolerance;
  // -1 asks for the types in the settings; any other value is used as the mask itself.
  typeMask_ = typeMask == -1 ? (settings ? static_cast<int>(settings->SnapTypes) : 0) : typeMask;
  ClearSource();
  axisLock_ = axisLock;
  acceptedCount_ = 0;
  // This comes after the mask is chosen, so a hidden grid is also removed from a mask that the
  // caller passed.
  if (settings && settings->DisableGridSnapWhenHidden && !settings->ShowGrid)
    typeMask_ &= ~kSnapGrid;
}

// Returns a reference to result_, which the next call overwrites, so a caller that needs the point
// for longer has to copy it. With `newQuery` false, the cursor, tolerance and best candidate of
// the running query stay, and another anchor is tried against them.
const DPoint3& SnapEngine::SnapPoint(const DPoint3& anchor, const DPoint3& cursor, int axisLock,
                                     int typeMask, bool newQuery) {
  SnapEnvironment& env = GetSnapEnvironment();
  const Settings* settings = env.GetSettings();
  if (!settings || !settings->SnapEnabled) {
    result_ = cursor;
    return result_;
  }
  const DPoint3 previousAnchor = anchor_;
  if (newQuery) {
    Begin(anchor, cursor, axisLock, typeMask);
  } else {
    anchor_ = anchor;
    // Turns off the grid and the candidates that depend on the cursor alone, as the first call has
    // already offered them. What remains for outlines is the lines from the new anchor.
    queryActive_ = false;
  }
  // A cursor or an anchor that is not a number offers nothing to compare with.
  if (!IsFinite(cursor_) || !IsFinite(anchor_)) return result_;
  // The order matters between candidates of equal rank: the later one replaces the earlier, so the
  // tool's candidates prevail over those of objects.
  const int countBefore = acceptedCount_;
  if (queryActive_) SnapToGrid();
  OfferObjects();
  if (Tool* tool = env.GetCurrentTool()) tool->AddSnapCandidates(*this);
  // An extra anchor that improved nothing is dropped again, so anchor_ stays the one from before
  // the call.
  if (!newQuery && acceptedCount_ == countBefore) anchor_ = previousAnchor;
  return result_;
}

Point3 SnapEngine::SnapFloatPoint(const Point3& point, int axisLock, int typeMask) {
  // With one point as both anchor and cursor, the anchor counts as not moved and no anchor lines
  // are offered.
  const DPoint3 p = ToDPoint3(point);
  return ToPoint3(SnapPoint(p, p, axisLock, typeMask, true));
}

void SnapEngine::SnapToGrid() {
  // A better kind already found makes the work pointless, since Accepts would refuse the result.
  // The outline searches start with the same kind of test.
  if ((typeMask_ & kSnapGrid) == 0 || bestKind_ > kSnapGrid) return;
  const Settings* settings = GetSnapEnvironment().GetSettings();
  if (!settings) return;
  const double size = settings->GridSize;
  if (!(size > 0.0) || !std::isfinite(size)) {
    LogMessageOnce("Grid snapping is off: the grid size is not a positive number");
    return;
  }
  DPoint3 g;
  const float angle = settings->GridAngle * kPiF / 180.0f;
  if (!RoundToGrid(cursor_, size, angle, GetSnapEnvironment().GridOriginDepth(), g)) return;
  // A grid point within reach ends the search, so the lines are tried only when no grid point is
  // accepted.
  if (PassesScreen(g) && Accepts(g, kSnapGrid, kSubGridPoint)) {
    Take(g, kSnapGrid, kSubGridPoint);
    ClearSource();
    return;
  }
  // The limit shrinks to the distance of the first line, so the second wins only if it is nearer
  // on the screen. On an unturned grid of 12 with the cursor at x = 13, z = 5, the grid point is
  // (12, 0) and the line candidates are (12, 5) and (13, 0); seen from straight above, the first
  // one wins.
  double limit = tolerance2_;
  const DPoint3 a{g.x, cursor_.y, cursor_.z};
  double d2 = 0.0;
  if (ScreenDistance2(a, d2) && d2 < limit && Accepts(a, kSnapGrid, kSubGridLine)) {
    Take(a, kSnapGrid, kSubGridLine);
    ClearSource();
    limit = d2;
  }
  const DPoint3 b{cursor_.x, cursor_.y, g.z};
  if (ScreenDistance2(b, d2) && d2 < limit && Accepts(b, kSnapGrid, kSubGridLine)) {
    Take(b, kSnapGrid, kSubGridLine);
    ClearSource();
  }
}

// ---- Outline candidates ----------------------------------------------------------------------

void SnapEngine::AddShapeCandidates(Shape& shape, bool own, int32_t draggedId) {
  // An own outline offers no points, midpoints, edges or centre, just anchor lines and arc
  // tangents. includeSelected treats it like any other.
  if (includeSelected) own = false;
  Polyline& outline = shape.outline;
  // An outline whose records do not match its points names nothing reliably.
  if (outline.vertexInfo.size() != outline.points.size()) return;
  Box3 box = outline.GetBounds();
  // Bounds that are inverted are not widened; inverted in x or z, they contain no point, and
  // culling then skips the shape.
  const bool valid = box.minX <= box.maxX && box.minY <= box.maxY && box.minZ <= box.maxZ;
  if (valid) {
    box.minX -= kBoxMargin;
    box.maxX += kBoxMargin;
    box.minZ -= kBoxMargin;
    box.maxZ += kBoxMargin;
  }
  // A cheap test in plan that spares the walk along outlines far from the point; heights play no
  // part.
  auto inBox = [&](const DPoint3& p) {
    if (!boxCulling) return true;
    const float x = static_cast<float>(p.x);
    const float z = static_cast<float>(p.z);
    return x >= box.minX && x <= box.maxX && z >= box.minZ && z <= box.maxZ;
  };
  if (queryActive_ && !own && inBox(cursor_)) {
    AddPointCandidates(shape);
    AddMidpointCandidates(shape);
    AddEdgeCandidate(shape);
    AddCenterCandidate(shape);
  }
  // A line needs an anchor apart from the cursor. This step does not depend on queryActive_, which
  // is what lets SnapPoint try further anchors in a running query.
  const bool anchorMoved = std::fabs(anchor_.x - cursor_.x) >= 1e-5 ||
                           std::fabs(anchor_.y - cursor_.y) >= 1e-5 ||
                           std::fabs(anchor_.z - cursor_.z) >= 1e-5;
  if (anchorMoved && inBox(anchor_)) AddAnchorLines(shape, own);
  if (queryActive_ && own && draggedId != -1) AddArcTangentCandidates(shape, draggedId);
}

void SnapEngine::AddPointCandidates(const Shape& shape) {
  if ((typeMask_ & kSnapPoint) == 0 || bestKind_ > kSnapPoint) return;
  for (size_t c = 0; c < shape.curves.size(); ++c) {
    for (const CurvePoint& p : shape.curves[c]->points)
      AddPointCandidate(ToDPoint3(WorldPoint(shape, p.position)), &shape);
  }
}

void SnapEngine::AddPointCandidate(const DPoint3& point, const Shape* source) {
  if ((typeMask_ & kSnapPoint) == 0 || bestKind_ > kSnapPoint) return;
  // The candidate takes the cursor's height, so snapping moves it in plan only and a difference in
  // height does not count against the tolerance.
  const DPoint3 c{point.x, cursor_.y, point.z};
  if (!PassesScreen(c) || !Accepts(c, kSnapPoint, kSubPoint)) return;
  Take(c, kSnapPoint, kSubPoint);
  SetSource(source);
}

// Neighbouring outline points with the same source id form one run, which gets one midpoint along
// its length, so a curve made of many short pieces is treated as a whole. Points with id -1 start
// no run.
void SnapEngine::AddMidpointCandidates(const Shape& shape) {
  if ((typeMask_ & kSnapMidpoint) == 0 || bestKind_ > kSnapMidpoint) return;
  const Polyline& outline = shape.outline;
  const size_t count = outline.points.size();
  if (count == 0 || outline.vertexInfo.size() != count) return;
  // A closed outline counts its first point again at the end. Four corners with different ids give
  // n = 5 and four runs, the last one from corner 3 back to corner 0.
  const size_t n = count + (outline.closed ? 1 : 0);
  auto point = [&](size_t k) { return ToDPoint3(outline.points[k % count]); };
  auto id = [&](size_t k) { return outline.vertexInfo[k % count].sourceId; };
  size_t i = 0;
  while (i < n) {
    while (i < n && id(i) == -1) ++i;
    if (i >= n) break;
    const int32_t c = id(i);
    size_t j = i + 1;
    while (j < n - 1 && id(j) == c) ++j;
    // The run ends on the first point of the next one, since that point closes its last piece. The
    // next run starts there, at `e`.
    const size_t e = std::min(j, n - 1);
    if (e <= i) break;
    double length = 0.0;
    for (size_t k = i; k < e; ++k) {
      const DPoint3 a = point(k);
      const DPoint3 b = point(k + 1);
      length += std::hypot(b.x - a.x, b.z - a.z);
    }
    if (length > 0.1) {
      // The point at half the length, linear on the piece that holds it.
      const double half = length / 2.0;
      double walked = 0.0;
      // The end point stands in should rounding keep the walk from reaching half the length.
      DPoint3 m = point(e);
      for (size_t k = i; k < e; ++k) {
        const DPoint3 a = point(k);
        const DPoint3 b = point(k + 1);
        const double piece = std::hypot(b.x - a.x, b.z - a.z);
        if (walked + piece >= half && piece > 0.0) {
          // For pieces of 4 and 10 units, half the length is 7. The first piece leaves `walked` at
          // 4, and the second gives t = 0.3.
          const double t = (half - walked) / piece;
          m = a + (b - a) * t;
          break;
        }
        walked += piece;
      }
      const DPoint3 candidate{m.x, cursor_.y, m.z};
      if (PassesScreen(candidate) && Accepts(candidate, kSnapMidpoint, kSubMidpoint)) {
        Take(candidate, kSnapMidpoint, kSubMidpoint);
        segmentStart_ = point(i);
        segmentEnd_ = point(e);
        SetSource(&shape);
      }
    }
    i = e;
  }
}

void SnapEngine::AddEdgeCandidate(const Shape& shape) {
  if ((typeMask_ & kSnapEdge) == 0 || bestKind_ > kSnapEdge) return;
  const Polyline& outline = shape.outline;
  DPoint2 nearest;
  int segment = -1;
  const double distance =
      outline.FindNearestPoint2D(DPoint2{cursor_.x, cursor_.z}, &nearest, &segment);
  if (!(distance < kNoNearest)) return;
  const DPoint3 c{nearest.x, cursor_.y, nearest.y};
  if (!PassesScreen(c) || !Accepts(c, kSnapEdge, kSubEdge)) return;
  Take(c, kSnapEdge, kSubEdge);
  SetSource(&shape);
  if ((typeMask_ & kSnapGrid) == 0) return;
  // With the grid on, the edge point moves in grid steps along the edge.
  const Settings* settings = GetSnapEnvironment().GetSettings();
  DPoint3 g;
  // An edge along z = 5 with the cursor near x = 17 first gives (17, 5). On a grid of 12 that
  // rounds to (12, 0), whose nearest point on the edge is (12, 5).
  if (!settings || !RoundToGrid(result_, settings->GridSize, settings->GridAngle * kPiF / 180.0f,
                                GetSnapEnvironment().GridOriginDepth(), g)) {
    return;
  }
  DPoint2 stepped;
  if (!(outline.FindNearestPoint2D(DPoint2{g.x, g.z}, &stepped, nullptr) < kNoNearest)) return;
  const DPoint3 m{stepped.x, cursor_.y, stepped.y};
  // If the stepped point is out of reach or off the locked axis, the plain edge point stays. Kind
  // and source are already set, so only the position changes.
  if (PassesScreen(m) && Accepts(m, kSnapEdge, kSubEdge)) result_ = m;
}

void SnapEngine::AddCenterCandidate(const Shape& shape) {
  if ((typeMask_ & kSnapCenter) == 0 || bestKind_ > kSnapCenter) return;
  if (shape.curves.size() == 0 || !shape.curves[0]->closed) return;
  const std::vector<Point3>& points = shape.outline.points;
  if (points.size() <= 2) return;
  // The centre of area, summed over the triangles that each side forms with the origin. `w` is
  // twice a triangle's signed area. A square from 0 to 10 gives sumW = 200 and sumX = 3000, so x =
  // 3000 / 600 = 5. The winding direction does not matter, as sums and divisor change sign
  // together.
  double sumW = 0.0;
  double sumX = 0.0;
  double sumZ = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % points.size()];
    const double w = static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    sumW += w;
    sumX += (static_cast<double>(a.x) + b.x) * w;
    sumZ += (static_cast<double>(a.z) + b.z) * w;
  }
  // An outline without area offers its sums undivided (for a flat outline, the origin);
  // sums that overflowed offer nothing.
  const double divisor = sumW == 0.0 ? 1.0 : 3.0 * sumW;
  const DPoint3 c{sumX / divisor, cursor_.y, sumZ / divisor};
  if (!std::isfinite(c.x) || !std::isfinite(c.z)) return;
  if (!PassesScreen(c) || !Accepts(c, kSnapCenter, kSubCenter)) return;
  Take(c, kSnapCenter, kSubCenter);
  SetSource(&shape);
}

void SnapEngine::AddCandidate(const Point3& centre, float radius, float startAngle,
                              float endAngle) {
  if (bestKind_ > kSnapArc) return;
  // An infinite angle has to be refused here, because the loops that shift `a` into the arc's
  // range would not end.
  if (!std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle) ||
      !IsFinite(ToDPoint3(centre))) {
    return;
  }
  const double dx = cursor_.x - centre.x;
  const double dz = cursor_.z - centre.z;
  // Angle 0 points along +z and a quarter turn along +x. The loops then move `a` by full turns:
  // for an arc from 270 to 450 degrees, a cursor at 45 becomes 405 and lies on it, while one at
  // 180 goes to 540, back to 180 and is refused.
  double a = std::atan2(-dz, dx) + static_cast<double>(kHalfPiF);
  const double twoPi = static_cast<double>(kTwoPiF);
  while (a < 0.0) a += twoPi;
  while (a > twoPi) a -= twoPi;
  while (startAngle > a) a += twoPi;
  while (endAngle < a) a -= twoPi;
  if (a < startAngle || a > endAngle) return;
  const double d = std::hypot(dx, dz);
  // The radial test: the cursor's distance from the centre and the radius, compared on the
  // screen along x at the cursor.
  ScreenView view;
  if (!GetSnapEnvironment().GetScreenView(view)) return;
  Point2 atDistance;
  Point2 atRadius;
  const float z = static_cast<float>(cursor_.z);
  ProjectToScreen(Point3{static_cast<float>(cursor_.x + d), 0.0f, z}, atDistance, view.viewRect,
                  view.viewProjection);
  ProjectToScreen(Point3{static_cast<float>(cursor_.x + radius), 0.0f, z}, atRadius, view.viewRect,
                  view.viewProjection);
  const double ex = static_cast<double>(atDistance.x) - atRadius.x;
  const double ey = static_cast<double>(atDistance.y) - atRadius.y;
  if (!(ex * ex + ey * ey < tolerance2_)) return;
  double ux = dx;
  double uz = dz;
  // A cursor almost on the centre has no usable direction; skipping the division avoids dividing
  // by zero.
  if (d > 1e-5) {
    ux /= d;
    uz /= d;
  }
  // The cursor is moved along its ray from the centre onto the circle: with the centre at the
  // origin and radius 100, (63, 84) is 105 away and becomes (60, 80).
  const DPoint3 c{centre.x + ux * radius, cursor_.y, centre.z + uz * radius};
  if (!Accepts(c, kSnapArc, kSubArc)) return;
  result_ = c;
  bestKind_ = kSnapArc;
  bestSubkind_ = kSubArc;
  arcCentre_ = {centre.x, cursor_.y, centre.z};
  arcRadius_ = radius;
  // The arc arrives as plain numbers and not as a shape, so there is no source to name.
  ClearSource();
}

}  // namespace caldrix
