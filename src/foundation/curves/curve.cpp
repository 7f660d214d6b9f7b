#include "foundation/curves/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/check.h"
#include "foundation/curves/arcs.h"
#include "foundation/curves/curvetessellate.h"
#include "foundation/curves/figures.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

namespace {

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool AllFinitePoints(const std::vector<Point3>& positions) {
  return std::all_of(positions.begin(), positions.end(), IsFinitePoint);
}

// y of p·M for the placement of heights; the identity without a matrix.
float WorldHeight(const Matrix* m, const Point3& p) {
  if (!m) return p.y;
  return p.x * m->m[0][1] + p.y * m->m[1][1] + p.z * m->m[2][1] + m->m[3][1];
}

// x and z of p·M, worked out as Matrix::TransformPoints does; y stays.
void PlaceInGroundPlane(const Matrix& m, Point3& p) {
  const Point3 source = p;
  p.x = source.x * m.m[0][0] + source.y * m.m[1][0] + source.z * m.m[2][0] + m.m[3][0];
  p.z = source.x * m.m[0][2] + source.y * m.m[1][2] + source.z * m.m[2][2] + m.m[3][2];
}

// Each point's position, handleIn and handleOut in turn, into `out` (three per point).
void GatherPositionsAndHandles(const CurvePointList& points, std::vector<Point3>& out) {
  for (size_t i = 0; i < points.size(); ++i) {
    out[3 * i] = points[i].position;
    out[3 * i + 1] = points[i].handleIn;
    out[3 * i + 2] = points[i].handleOut;
  }
}

// Interpolates two angles in degrees the short way round.
float LerpDegrees(float a, float b, float t) {
  float diff = std::fmod(b - a, 360.0f);
  if (diff > 180.0f) diff -= 360.0f;
  if (diff < -180.0f) diff += 360.0f;
  return a + diff * t;
}

}  // namespace

// --- Filling ---------------------------------------------------------------------------------

bool Curve::SetPoints(const std::vector<Point3>& positions, const std::vector<int32_t>* types,
                      bool isClosed) {
  if (!MakePoints(positions, types, CurvePoint::kAutoSmooth)) return false;
  closed = isClosed;
  SetWinding(1);
  UpdateAutoTangents();
  return true;
}

bool Curve::SetFromPolyline(const std::vector<Point3>& positions) {
  if (!MakePoints(positions, nullptr, CurvePoint::kCorner)) return false;
  closed = false;
  return true;
}

bool Curve::MakePoints(const std::vector<Point3>& positions, const std::vector<int32_t>* types,
                       int32_t defaultType) {
  if (positions.size() > static_cast<size_t>(kMaxPoints)) {
    LogError("Curve refused: %zu points, at most %d can be addressed", positions.size(),
             kMaxPoints);
    return false;
  }
  if (types && types->size() < positions.size()) {
    LogError("Curve refused: %zu point types for %zu points", types->size(), positions.size());
    return false;
  }
  if (!AllFinitePoints(positions)) {
    LogError("Curve refused: a point position is not a number");
    return false;
  }
  CurvePointList fresh(positions.size());
  nextId = kFirstId;
  for (size_t i = 0; i < positions.size(); ++i) {
    CurvePoint& p = fresh[i];
    p.position = p.handleIn = p.handleOut = positions[i];
    p.type = types ? (*types)[i] : defaultType;
    p.id = nextId++;
  }
  points = std::move(fresh);
  return true;
}

// --- Point types -----------------------------------------------------------------------------

void Curve::UpdateAutoTangents() {
  const int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    CurvePoint& p = points[i];
    switch (p.type) {
      case CurvePoint::kCorner:
        p.handleIn = p.handleOut = p.position;
        break;
      case CurvePoint::kAutoSmooth: {
        const int prev = i > 0 ? i - 1 : (closed ? n - 1 : i);
        const int next = i < n - 1 ? i + 1 : (closed ? 0 : i);
        Point3 u1 = p.position - points[prev].position;
        Point3 u2 = points[next].position - p.position;
        const float l1 = u1.Normalize();
        const float l2 = u2.Normalize();
        // The sum is not normalised: handles shorten at sharp turns and vanish at open ends.
        const Point3 along = (u1 + u2) * (0.2f * std::min(l1, l2));
        p.handleIn = p.position - along;
        p.handleOut = p.position + along;
        break;
      }
      case CurvePoint::kArc: {
        p.handleIn = p.handleOut = p.position;
        if (!IsValidArcPoint(i)) break;
        const Point3& a = points[i > 0 ? i - 1 : n - 1].position;
        const Point3& b = p.position;
        const Point3& c = points[(i + 1) % n].position;
        DPoint2 centre;
        // Without a circle the point keeps its handles on itself, as a corner would: the
        // tessellation draws both of its segments straight.
        if (!ArcThroughPoints({a.x, a.z}, {b.x, b.z}, {c.x, c.z}, &centre)) break;
        const bool reversed =
            (double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x) >
            0.0;
        const double rx = b.x - centre.x, rz = b.z - centre.y;
        const double radius = std::sqrt(rx * rx + rz * rz);
        if (!(radius > 1e-5)) break;
        double tx = rz / radius, tz = -rx / radius;
        if (reversed) tx = -tx, tz = -tz;
        const float hx = static_cast<float>(tx * radius * 0.5);
        const float hz = static_cast<float>(tz * radius * 0.5);
        // The tangent is level: the handles stay at the point's height.
        p.handleIn.x = b.x - hx;
        p.handleIn.z = b.z - hz;
        p.handleOut.x = b.x + hx;
        p.handleOut.z = b.z + hz;
        break;
      }
      default:
        break;
    }
  }
}

void Curve::UpdateTypesFromHandles() {
  for (CurvePoint& p : points) p.UpdateTypeFromHandles();
}

void Curve::ConvertArcsToCubic() {
  const int n = static_cast<int>(points.size());
  struct Circle {
    DPoint2 centre;
    double radius = 0.0, start = 0.0, middle = 0.0, end = 0.0;
    bool reversed = false;
  };
  std::vector<Circle> circles(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    CurvePoint& p = points[i];
    if (p.type != CurvePoint::kArc) continue;
    Circle& c = circles[i];
    Point3 a, b, next;
    // Arcs that cannot be built (no circle, or one too small or too large to stand for a
    // design's arc) become corners.
    const bool buildable = GetArcPoints(i, &a, &b, &next) &&
                           ArcThroughPoints({a.x, a.z}, {b.x, b.z}, {next.x, next.z}, &c.centre,
                                            &c.start, &c.middle, &c.end, &c.reversed, &c.radius) &&
                           c.radius >= 0.01 && c.radius <= 36000.0;
    if (!buildable) {
      p.type = CurvePoint::kCorner;
      p.handleIn = p.handleOut = p.position;
    }
  }

  // The piece of arc point `arc`'s circle from its previous point to it (intoArc) or from it to
  // its next point, in the curve's direction. The circle's angles grow from its start to its
  // end; a reversed circle runs from the next point to the previous one.
  CurvePointList piece;
  const auto buildPiece = [&](int arc, bool intoArc) {
    const Circle& c = circles[arc];
    const bool lowHalf = intoArc != c.reversed;
    BuildArcCurve({static_cast<float>(c.centre.x), 0.0f, static_cast<float>(c.centre.y)}, c.radius,
                  lowHalf ? c.start : c.middle, lowHalf ? c.middle : c.end, piece, 1000);
    if (c.reversed) piece.Reverse();
  };

  CurvePointList result;
  // Set while the list ends with a point that stands for point i.
  bool pending = false;
  for (int i = 0; i < n; ++i) {
    const int next = i + 1 < n ? i + 1 : (closed ? 0 : -1);
    if (points[i].type == CurvePoint::kArc) {
      buildPiece(i, false);
      if (pending && !piece.empty()) {
        result.back().handleOut = piece.front().handleOut;
        result.insert(result.end(), piece.begin() + 1, piece.end());
      } else {
        result.insert(result.end(), piece.begin(), piece.end());
      }
      pending = true;
    } else if (next >= 0 && points[next].type == CurvePoint::kArc) {
      buildPiece(next, true);
      result.insert(result.end(), piece.begin(), piece.end());
      pending = true;
    } else {
      if (!pending) result.push_back(points[i]);
      pending = false;
    }
  }
  if (pending && result.size() > 1) {
    // The last piece ended on the first point: drop the copy, but keep the handle that shapes
    // the closing segment, or the last piece would no longer follow its arc.
    const Point3 handleIn = result.back().handleIn;
    result.pop_back();
    CurvePoint& first = result.front();
    if (first.type == CurvePoint::kCorner) first.handleOut = first.position;
    first.handleIn = handleIn;
    if (first.type != CurvePoint::kSmoothCubic) first.type = CurvePoint::kFreeCubic;
  }
  for (CurvePoint& p : result) {
    if (p.type == CurvePoint::kArc) {
      p.type = CurvePoint::kCorner;
      p.handleIn = p.handleOut = p.position;
    }
  }
  points = std::move(result);
}

void Curve::ConvertToCubic() {
  ConvertArcsToCubic();
  for (CurvePoint& p : points) {
    if (p.type == CurvePoint::kCorner) {
      p.handleIn = p.handleOut = p.position;
      p.type = CurvePoint::kFreeCubic;
    } else if (p.type == CurvePoint::kAutoSmooth) {
      p.type = CurvePoint::kFreeCubic;
    }
  }
}

bool Curve::IsValidArcPoint(int index) const {
  const int n = static_cast<int>(points.size());
  if (index < 0 || index >= n || n < 3) return false;
  if (points[index].type != CurvePoint::kArc) return false;
  return closed || (index > 0 && index < n - 1);
}

bool Curve::GetArcPoints(int index, Point3* previous, Point3* point, Point3* next) const {
  if (!IsValidArcPoint(index)) return false;
  const int n = static_cast<int>(points.size());
  if (previous) *previous = points[index > 0 ? index - 1 : n - 1].position;
  if (point) *point = points[index].position;
  if (next) *next = points[(index + 1) % n].position;
  return true;
}

// --- Orientation, closing, order ---------------------------------------------------------------

bool Curve::SetWinding(int up) {
  if (up == -1 || !closed || points.size() < 2) return false;
  std::vector<Point3> outline;
  Tessellate(outline);
  const int facing = PolygonFacing(outline);
  // An outline with no area seen from above faces neither way: reversing it would turn it
  // over again on every call and move its per-point data one point along each time.
  if (facing == 0 || (facing > 0) == (up > 0)) return false;
  Reverse(true);
  return true;
}

void Curve::Reverse(bool rotateData) {
  points.Reverse();
  const size_t n = points.size();
  if (n < 2) return;
  // Each segment's attributes live on its start point; after reversal the segment starts at
  // the other end, so ids (and data) move one point along.
  const CurvePoint first = points[0];
  for (size_t k = 0; k + 1 < n; ++k) {
    points[k].id = points[k + 1].id;
    if (rotateData) std::copy(points[k + 1].data, points[k + 1].data + 16, points[k].data);
  }
  points[n - 1].id = first.id;
  if (rotateData) std::copy(first.data, first.data + 16, points[n - 1].data);
}

void Curve::SetClosed(bool isClosed, bool appendClosingPoint) {
  const size_t n = points.size();
  if (n >= 2) {
    const Point3& first = points.front().position;
    const Point3& last = points.back().position;
    if (isClosed && !closed && n > 2 && Point3::IsNear(last, first, 1e-5f)) {
      points.pop_back();
    } else if (!isClosed && closed && appendClosingPoint && !Point3::IsNear(last, first, 1e-5f)) {
      if (n >= static_cast<size_t>(kMaxPoints)) {
        LogError("Curve not opened with a closing point: it already holds %d points", kMaxPoints);
      } else {
        CurvePoint copy = points.front();
        copy.id = nextId++;
        points.push_back(copy);
      }
    }
  }
  closed = isClosed;
}

// --- Editing ---------------------------------------------------------------------------------

int Curve::SplitSegment(int segment, float t, int heightSlot, bool depthFlag, const Matrix* matrix,
                        const int* slotModes) {
  const int n = static_cast<int>(points.size());
  if (segment < 0 || segment >= n || n < 2) return -1;
  if (!closed && segment == n - 1) return -1;
  CALDRIX_CHECK_RETURN(heightSlot >= -1 && heightSlot <= CurvePoint::kDataCount - 3, -1);
  // Outside 0..1 the new point would lie beyond the segment's ends and bend the curve back.
  if (!(t >= 0.0f && t <= 1.0f)) {
    LogError("Curve segment not split: the split parameter %g is not within 0..1", double(t));
    return -1;
  }
  if (n >= kMaxPoints) {
    LogError("Curve segment not split: the curve already holds %d points", kMaxPoints);
    return -1;
  }
  const int i = segment;
  const int j = i + 1 < n ? i + 1 : 0;
  CurvePoint p = points[i];
  CurvePoint q = points[j];
  const float s = 1.0f - t;
  CurvePoint np;
  np.id = nextId++;

  const bool arcAtP = IsValidArcPoint(i);
  const bool arcAtQ = !arcAtP && IsValidArcPoint(j);
  if (arcAtP || arcAtQ) {
    // The new point goes onto the arc at the same share of its length; P and Q keep their
    // geometry. Three points without a circle are drawn straight, so it goes onto the line.
    std::vector<Point3> half;
    const bool onCircle =
        arcAtP ? detail::SampleArcHalf(points[i > 0 ? i - 1 : n - 1].position, p.position,
                                       q.position, false, 200, half)
               : detail::SampleArcHalf(p.position, q.position, points[(j + 1) % n].position, true,
                                       200, half);
    Point3 at = p.position + (q.position - p.position) * t;
    if (onCircle) {
      int cursor = 0;
      float cursorDistance = 0.0f;
      GetPolylinePointAtDistance(half, t * GetPolylineLength(half, false), at, cursor,
                                 cursorDistance, false);
    }
    np.position = np.handleIn = np.handleOut = at;
    np.type = CurvePoint::kArc;
  } else {
    // de Casteljau on the cubic; a corner's inner control point is its position.
    const Point3 c0 = p.type == CurvePoint::kCorner ? p.position : p.handleOut;
    const Point3 c1 = q.type == CurvePoint::kCorner ? q.position : q.handleIn;
    np.position = (s * s * s) * p.position + (3 * s * s * t) * c0 + (3 * s * t * t) * c1 +
                  (t * t * t) * q.position;
    np.handleIn = (s * s) * p.position + (2 * s * t) * c0 + (t * t) * c1;
    np.handleOut = (s * s) * c0 + (2 * s * t) * c1 + (t * t) * q.position;
    p.handleOut = s * p.position + t * c0;
    q.handleIn = s * c1 + t * q.position;
    const auto isCubic = [](int type) {
      return type == CurvePoint::kSmoothCubic || type == CurvePoint::kFreeCubic;
    };
    // Cut handles are no longer symmetric.
    np.type = p.type == q.type && !isCubic(p.type) ? p.type : CurvePoint::kFreeCubic;
    if (isCubic(p.type)) p.type = CurvePoint::kFreeCubic;
    if (isCubic(q.type)) q.type = CurvePoint::kFreeCubic;
  }

  for (int k = 0; k < CurvePoint::kDataCount; ++k) {
    switch (slotModes ? slotModes[k] : 0) {
      case 1:
        np.data[k] = p.data[k] + (q.data[k] - p.data[k]) * t;
        break;
      case 2:
        np.data[k] = LerpDegrees(p.data[k], q.data[k], t);
        break;
      case 3:
        np.data[k] = 0.0f;
        break;
      case 4:
        np.data[k] = 0.0f;
        np.position.y = np.handleIn.y = np.handleOut.y = 0.0f;
        break;
      default:
        np.data[k] = p.data[k];
        break;
    }
  }

  if (heightSlot != -1 &&
      (!slotModes || (slotModes[heightSlot] != 3 && slotModes[heightSlot] != 4))) {
    const int h = heightSlot;
    const float pHeight = WorldHeight(matrix, p.position);
    const float base = depthFlag ? pHeight + p.data[h] : pHeight - p.data[h];
    const float nHeight = WorldHeight(matrix, np.position);
    np.data[h] = depthFlag ? base - nHeight : nHeight - base;
    for (CurvePoint* c : {&p, &np, &q}) {
      const float y = WorldHeight(matrix, c->position);
      c->data[h + 1] = WorldHeight(matrix, c->handleIn) - y;
      c->data[h + 2] = WorldHeight(matrix, c->handleOut) - y;
    }
  }

  points[i] = p;
  points[j] = q;
  const int at = j == 0 ? n : j;
  points.Insert(static_cast<size_t>(at), np);
  return at;
}

void Curve::MergeClosePoints(float minDistance, std::vector<int>* removed) {
  // One pass that keeps points in place: each point is compared with the last one kept, as
  // removing them one at a time would, and a closed curve's last kept point with its first.
  const size_t n = points.size();
  if (n < 2) return;
  size_t kept = 0;  // points[0, kept) are kept; points[kept] is the one being compared
  for (size_t i = 1; i < n; ++i) {
    const Point3 d = points[i].position - points[kept].position;
    if (std::sqrt(Dot(d, d)) < minDistance) {
      points[i].handleIn = points[kept].handleIn;
      points[i].type = CurvePoint::kFreeCubic;
      if (removed) removed->push_back(static_cast<int>(kept));
    } else {
      ++kept;
    }
    if (kept != i) points[kept] = points[i];
  }
  // points[kept] is the last point; with others kept before it, it closes onto the first.
  if (closed && kept > 0) {
    const Point3 d = points[0].position - points[kept].position;
    if (std::sqrt(Dot(d, d)) < minDistance) {
      points[0].handleIn = points[kept].handleIn;
      points[0].type = CurvePoint::kFreeCubic;
      if (removed) removed->push_back(static_cast<int>(kept));
      points.resize(kept);
      return;
    }
  }
  points.resize(kept + 1);
}

void Curve::RenumberIds(int32_t firstId) {
  nextId = firstId;
  for (CurvePoint& p : points) p.id = nextId++;
}

int32_t Curve::GetMaxPointId() const {
  int32_t best = kFirstId;
  for (const CurvePoint& p : points) best = std::max(best, p.id);
  return best;
}

// --- Geometry --------------------------------------------------------------------------------

void Curve::Transform(const Matrix& matrix) {
  // Every position and handle in one call; each is transformed on its own.
  std::vector<Point3> world(points.size() * 3);
  GatherPositionsAndHandles(points, world);
  matrix.TransformPoints(world.data(), static_cast<int>(world.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].position = world[3 * i];
    points[i].handleIn = world[3 * i + 1];
    points[i].handleOut = world[3 * i + 2];
  }
}

Box3 Curve::GetBounds() const {
  Box3 box;
  for (const CurvePoint& p : points) box.AddPoint(p.position);
  return box;
}

void Curve::ApplyHeights(const Matrix& matrix, int mode, float offset, int heightSlot,
                         bool depthFlag, float minHeight, uint32_t pickMask,
                         const SurfaceHeightSource* surface) {
  CALDRIX_CHECK_RETURN(mode >= 0 && mode <= 5);
  CALDRIX_CHECK_RETURN(heightSlot >= -1 && heightSlot <= CurvePoint::kDataCount - 3);
  Matrix inverse = matrix;
  inverse.Invert();
  const float low = minHeight != kNoValue ? minHeight : -3600.0f;
  for (CurvePoint& p : points) {
    // The heights of the placed points are set here, so only their ground-plane coordinates
    // are placed, and only the height is brought back.
    Point3 world[3] = {p.position, p.handleIn, p.handleOut};
    for (Point3& w : world) PlaceInGroundPlane(matrix, w);
    float v = offset;
    if (mode != 0) {
      const float s = SurfaceHeightAt(surface, mode, world[0].x, world[0].z, pickMask);
      v = std::min(std::max(s + offset, low), 3600.0f);
    }
    if (heightSlot == -1) {
      world[0].y = world[1].y = world[2].y = v;
    } else {
      const int h = heightSlot;
      world[0].y = depthFlag ? v - p.data[h] : v + p.data[h];
      if (p.type == CurvePoint::kSmoothCubic || p.type == CurvePoint::kFreeCubic) {
        world[1].y = world[0].y + p.data[h + 1];
        world[2].y = world[0].y + p.data[h + 2];
      } else {
        world[1].y = world[2].y = world[0].y;
      }
    }
    p.position.y = WorldHeight(&inverse, world[0]);
    p.handleIn.y = WorldHeight(&inverse, world[1]);
    p.handleOut.y = WorldHeight(&inverse, world[2]);
  }
}

bool Curve::IsCircle(Point3& centre, Point3& first, float& radius) const {
  if (!closed || (points.size() != 4 && points.size() != 12)) return false;
  for (const CurvePoint& p : points) {
    if (p.IsCorner()) return false;
  }
  const Box3 box = GetBounds();
  const float width = box.maxX - box.minX;
  const float depth = box.maxZ - box.minZ;
  if (!(width >= 0.1f) || !(depth >= 0.1f) || std::fabs(width - depth) > 0.1f * width) {
    return false;
  }
  const Point3 middle{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f,
                      (box.minZ + box.maxZ) * 0.5f};
  Curve up = *this;
  up.SetWinding(1);
  std::vector<Point3> samples;
  up.Tessellate(samples, false, nullptr, kNoValue, 0, 16);
  if (samples.empty()) return false;
  auto distance2 = [&](const Point3& p) {
    const float dx = p.x - middle.x;
    const float dz = p.z - middle.z;
    return dx * dx + dz * dz;
  };
  const float reference = distance2(samples[0]);
  const float tolerance = (0.1f * width) * (0.1f * width);
  for (const Point3& p : samples) {
    if (!(std::fabs(distance2(p) - reference) < tolerance)) return false;
  }
  centre = middle;
  first = points[0].position;
  radius = std::sqrt(reference);
  return true;
}

void ReversePointLists(std::vector<std::vector<Point3>>& lists) {
  std::reverse(lists.begin(), lists.end());
}

void ReversePointLists(std::vector<std::vector<DPoint3>>& lists) {
  std::reverse(lists.begin(), lists.end());
}

}  // namespace caldrix
