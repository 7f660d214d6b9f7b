/*
 * Derives per-vertex directions from a polyline's segments: ground-plane or 2D normals, mitre
 * vectors, turn angles with corner flags, and full tangent, side and up frames. The normal and
 * mitre functions share one pattern: segment normals are computed first, then the arriving and
 * leaving normals of each vertex are summed and normalized, with a closed list wrapping round to
 * its last segment. Corner marking runs the mitre functions and keeps just their angles. Frames
 * start from one chosen at vertex 0 and are turned along the line from tangent to tangent. The
 * last functions stand alone: a polygon centroid, a coordinate clamp and a snap to 45 degree
 * directions.
 */
#include "foundation/polylines/polylineframes.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"

namespace caldrix {

namespace {

// Reached when the cosine of the half turn falls to 1/32, a turn of about 176.4 degrees; sharper
// spikes get no longer.
constexpr float kFrameMaxMiterScale = 32.0f;

Point3 FrameUnit(Point3 v) {
  v.Normalize();
  return v;
}
DPoint3 FrameUnit(DPoint3 v) {
  v.Normalize();
  return v;
}
Point2 FrameUnit(Point2 v) {
  const float length = std::sqrt(Dot(v, v));
  // The test keeps a zero vector zero, where dividing by its length would give NaN.
  return length != 0.0f ? v * (1.0f / length) : v;
}
DPoint2 FrameUnit(DPoint2 v) {
  const double length = std::sqrt(Dot(v, v));
  return length != 0.0 ? v * (1.0 / length) : v;
}

// Segment normals: a segment of zero ground length keeps the zero vector.
template <typename P>
P FrameSegmentNormalXZ(const P& from, const P& to) {
  const P d = to - from;
  // Height is ignored, so a sloping segment still gets a horizontal unit normal. A segment along
  // +x gives (0, 0, 1).
  return FrameUnit(P{-d.z, 0, d.x});
}

template <typename P>
P FrameSegmentNormal2D(const P& from, const P& to) {
  const P d = to - from;
  return FrameUnit(P{-d.y, d.x});
}

// The vertex normals shared by the three normal functions: the normalized sum of the normals
// of the segments arriving at and leaving each vertex. `factor` receives, per vertex, the
// cosine of the half turn (see ComputePolylineNormalsXZ).
template <typename P, typename SegmentNormal, typename Width>
void FrameVertexNormals(const std::vector<P>& points, std::vector<P>& normals,
                        std::vector<float>* factors, bool closed, SegmentNormal segmentNormal,
                        Width width) {
  const size_t n = points.size();
  normals.resize(n);
  if (factors != nullptr) factors->resize(n);
  // Everything below relies on at least one point, since n - 1 would wrap round for an empty list.
  if (n == 0) return;
  // seg[i] runs from point i to i + 1; seg[n - 1] is the closing segment.
  std::vector<P> seg(n);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = segmentNormal(points[i], points[i + 1]);
  seg[n - 1] = segmentNormal(points[n - 1], points[0]);
  for (size_t i = 0; i < n; ++i) {
    P cur;
    if (i + 1 < n) {
      cur = seg[i];
    } else if (closed) {
      cur = seg[n - 1];
    } else {
      // The end of an open line has no leaving segment and reuses the arriving one; a single point
      // gets a zero normal.
      cur = n >= 2 ? seg[n - 2] : P{};
    }
    // At the start of an open line prev equals cur, so the normal is that of the first segment and
    // the cosine is 1.
    const P prev = i > 0 ? seg[i - 1] : (closed ? seg[n - 1] : cur);
    const P normal = FrameUnit(prev + cur);
    normals[i] = normal;
    if (factors != nullptr) {
      float c = static_cast<float>(Dot(normal, prev));
      // Raising small cosines to 0.1 limits the factor to ten times the width. A right-angle turn
      // has c = 0.707, so width 2 gives 2.83.
      if (c >= 1e-5f && c < 0.1f) c = 0.1f;
      (*factors)[i] = c < 1e-5f ? 1.0f : width(i) / c;
    }
  }
}

// The mitre vectors of both mitre functions from segment normals seg (seg[i] leaves vertex i;
// seg[n - 1] is the closing one or a copy) and the index of each vertex's arriving segment.
template <typename P>
void FrameMiters(const std::vector<P>& seg, bool closed, std::vector<P>& miters,
                 std::vector<float>* angles) {
  const size_t n = seg.size();
  miters.resize(n);
  if (angles != nullptr) angles->resize(n);
  for (size_t i = 0; i < n; ++i) {
    // The first vertex of an open line is paired with its own leaving segment, giving scale 1 and
    // an angle of about 0.
    const size_t p = i > 0 ? i - 1 : (closed ? n - 1 : 0);
    const P m = FrameUnit(seg[i] + seg[p]);
    const double c = Dot(m, seg[p]);
    // Dividing by c makes the mitre's component along the arriving normal 1, so an offset edge
    // keeps its full distance through the corner. For a right-angle turn c = 0.707, the mitre is
    // 1.414 long and the angle is pi/2.
    double scale = c < 1e-5 ? 1.0 : 1.0 / c;
    scale = std::min(scale, static_cast<double>(kFrameMaxMiterScale));
    miters[i] = m * static_cast<decltype(m.x)>(scale);
    // A turn back on itself has c = 0 and turns by pi, the sharpest corner there is.
    if (angles != nullptr)
      (*angles)[i] = static_cast<float>(2.0 * std::acos(std::clamp(c, -1.0, 1.0)));
  }
}

void TurnAboutAxis(Point3& v, const Point3& axis, float angle) {
  Matrix rotation;
  rotation.RotateAxis(axis, angle);
  rotation.TransformNormal(v, false);
}

}  // namespace

// Returns the point count less one, also for a closed list, and so -1 for an empty one. Missing
// widths count as 1.
int ComputePolylineNormalsXZ(const std::vector<Point3>& points, const std::vector<float>* widths,
                             std::vector<Point3>& normals, std::vector<float>* factors,
                             bool closed) {
  auto width = [widths](size_t i) {
    return widths != nullptr && i < widths->size() ? (*widths)[i] : 1.0f;
  };
  FrameVertexNormals(points, normals, factors, closed, FrameSegmentNormalXZ<Point3>, width);
  return static_cast<int>(points.size()) - 1;
}

void ComputePolylineNormalsXZDouble(const std::vector<DPoint3>& points,
                                    std::vector<DPoint3>& normals, bool closed) {
  FrameVertexNormals(points, normals, nullptr, closed, FrameSegmentNormalXZ<DPoint3>,
                     [](size_t) { return 1.0f; });
}

int ComputePolylineNormals2D(const std::vector<Point2>& points, std::vector<Point2>& normals,
                             std::vector<float>* factors, bool closed) {
  FrameVertexNormals(points, normals, factors, closed, FrameSegmentNormal2D<Point2>,
                     [](size_t) { return 1.0f; });
  return static_cast<int>(points.size()) - 1;
}

void ComputeMiterVectorsXZ(const std::vector<Point3>& points, bool closed,
                           std::vector<Point3>& miters, std::vector<float>* angles) {
  miters.clear();
  if (angles != nullptr) angles->clear();
  const size_t n = points.size();
  // Fewer than two points leaves both outputs empty rather than sized to the input, so callers
  // must check before indexing them.
  if (n < 2) return;
  std::vector<Point3> seg(n);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = FrameSegmentNormalXZ(points[i], points[i + 1]);
  // Repeating the last real segment gives the end of an open line a turn of about 0.
  seg[n - 1] = closed ? FrameSegmentNormalXZ(points[n - 1], points[0]) : seg[n - 2];
  FrameMiters(seg, closed, miters, angles);
}

void ComputeMiterVectors2DDouble(const std::vector<DPoint2>& points, std::vector<DPoint2>& miters,
                                 std::vector<float>* angles) {
  miters.clear();
  if (angles != nullptr) angles->clear();
  const size_t n = points.size();
  if (n < 2) return;
  std::vector<DPoint2> seg(n);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = FrameSegmentNormal2D(points[i], points[i + 1]);
  seg[n - 1] = seg[n - 2];
  FrameMiters(seg, false, miters, angles);
}

void MarkCornerVertices(const std::vector<Point3>& points, std::vector<uint8_t>& flags,
                        float threshold, bool closed) {
  flags.assign(points.size(), 0);
  if (points.size() < 2) return;
  std::vector<Point3> miters;
  std::vector<float> angles;
  ComputeMiterVectorsXZ(points, closed, miters, &angles);
  // Angles are in radians from 0 to pi and the comparison is strict: with a threshold of 1.0 a
  // right-angle turn (1.57) is marked.
  for (size_t i = 0; i < points.size(); ++i) flags[i] = threshold < angles[i] ? 1 : 0;
}

void MarkCornerVertices2DDouble(const std::vector<DPoint2>& points, std::vector<uint8_t>& flags,
                                float threshold) {
  flags.assign(points.size(), 0);
  if (points.size() < 2) return;
  std::vector<DPoint2> miters;
  std::vector<float> angles;
  ComputeMiterVectors2DDouble(points, miters, &angles);
  for (size_t i = 0; i < points.size(); ++i) flags[i] = threshold < angles[i] ? 1 : 0;
}

// Works in passes whose order matters: tangents, a starting frame, carrying that frame along,
// replacing frames without a tangent, then twists. Outputs are resized to the point count.
void ComputePolylineFrames(const std::vector<Point3>& points, const std::vector<uint8_t>* breaks,
                           const std::vector<float>* twists, std::vector<Point3>& tangents,
                           std::vector<Point3>& sides, std::vector<Point3>& ups, bool closed) {
  const size_t n = points.size();
  tangents.resize(n);
  sides.resize(n);
  ups.resize(n);
  if (n == 0) return;
  if (n == 1) {
    tangents[0] = {0, 0, 1};
    sides[0] = {1, 0, 0};
    ups[0] = {0, 1, 0};
    return;
  }

  auto isBreak = [breaks](size_t i) {
    return breaks != nullptr && i < breaks->size() && (*breaks)[i] != 0;
  };
  for (size_t i = 0; i < n; ++i) {
    const bool first = i == 0;
    const bool last = i == n - 1;
    if (!closed && last) {
      tangents[i] = tangents[i - 1];
      continue;
    }
    // An open line's first vertex stands in as its own predecessor, which makes the arriving
    // direction zero and leaves the tangent along the first segment.
    const Point3& prevPoint = first ? (closed ? points[n - 1] : points[i]) : points[i - 1];
    const Point3& nextPoint = last ? points[0] : points[i + 1];
    Point3 dPrev = FrameUnit(points[i] - prevPoint);
    const Point3 leaving = nextPoint - points[i];
    const Point3 dNext = FrameUnit(leaving);
    // At a break the tangent follows the leaving segment alone. The length test keeps the arriving
    // direction when the next point coincides, as otherwise no direction would remain.
    if (isBreak(i) && std::sqrt(Dot(leaving, leaving)) > 1e-5f) dPrev = {};
    tangents[i] = FrameUnit(dPrev + dNext);
  }

  Point3 up{0, 1, 0};
  // A tangent within about 26 degrees of vertical is too close to the y axis to give a reliable
  // side, so z serves as the up hint.
  if (std::abs(Dot(tangents[0], up)) > 0.9f) up = {0, 0, 1};
  MakeOrthogonalUp(tangents[0], up);
  ups[0] = up;
  sides[0] = FrameUnit(Cross(up, tangents[0]));

  // The extra step for a closed line has k = 0 and replaces the starting frame with the one
  // carried round from the last vertex.
  const size_t steps = closed ? n : n - 1;
  for (size_t s = 1; s <= steps; ++s) {
    const size_t k = s % n;
    const size_t before = s - 1;
    // Turning about the cross product of the two tangents, by the angle between them, is the
    // smallest rotation that aligns them, so the frame gains no roll of its own.
    const Point3 axis = Cross(tangents[before], tangents[k]);
    const float axisLength = std::sqrt(Dot(axis, axis));
    // Parallel and opposite tangents give no usable axis, so the frame is carried over unchanged.
    // The negated test also catches NaN.
    if (!(axisLength >= 1e-5f)) {
      sides[k] = sides[before];
      ups[k] = ups[before];
      continue;
    }
    // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(Dot(tangents[before], tangents[k]), -1.0f, 1.0f));
    Point3 side = sides[before];
    TurnAboutAxis(side, axis * (1.0f / axisLength), angle);
    sides[k] = side;
    Point3 newUp = FrameUnit(Cross(tangents[k], side));
    MakeOrthogonalUp(tangents[k], newUp);
    ups[k] = newUp;
  }

  for (size_t i = 0; i < n; ++i) {
    // Tangents are either about unit length or zero, the latter where points coincide or the line
    // doubles straight back. This must precede the twists, which turn about the tangent.
    if (Dot(tangents[i], tangents[i]) < 1e-10f) {
      tangents[i] = {0, 0, 1};
      ups[i] = {0, 1, 0};
      sides[i] = {-1, 0, 0};
    }
  }

  // Twists, in radians, are applied after the frames have been carried along, so each affects its
  // own vertex and does not add up down the line. Vertices beyond the end of the list stay
  // untwisted.
  if (twists != nullptr) {
    for (size_t i = 0; i < n && i < twists->size(); ++i) {
      const float twist = (*twists)[i];
      if (twist == 0.0f) continue;
      TurnAboutAxis(ups[i], tangents[i], twist);
      TurnAboutAxis(sides[i], tangents[i], twist);
      ups[i].Normalize();
      sides[i].Normalize();
    }
  }
}

Point3 PolygonCentroidXZ(const Point3* points, int count) {
  if (points == nullptr || count < 3) return {};
  double area = 0, sx = 0, sz = 0;
  for (int i = 0; i < count; ++i) {
    const Point3& a = points[i == 0 ? count - 1 : i - 1];
    const Point3& b = points[i];
    // Shoelace terms: area sums to twice the signed area, hence the division by 3 * area below.
    // The unit square gives area 2 and sx 3, so x = 3 / 6 = 0.5. Winding does not matter, as the
    // sign cancels.
    const double t = static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    area += t;
    sx += (static_cast<double>(b.x) + a.x) * t;
    sz += (static_cast<double>(b.z) + a.z) * t;
  }
  if (area != 0.0) {
    sx /= 3.0 * area;
    sz /= 3.0 * area;
  }
  return {static_cast<float>(sx), 0.0f, static_cast<float>(sz)};
}

// Limits x and z in place; y is left alone.
void ClampToWorldXZ(Point3& point) {
  constexpr float kWorldMin = -9000.0f;
  constexpr float kWorldMax = 45000.0f;
  point.x = std::clamp(point.x, kWorldMin, kWorldMax);
  point.z = std::clamp(point.z, kWorldMin, kWorldMax);
}

// Modes 0 to 3 force a direction: along x, along z, or the diagonals dz = dx and dz = -dx. With -1
// or a null mode the nearest is chosen from the offset; other values leave the point untouched.
// The point's y never changes.
void SnapTo45Degrees(const Point3& anchor, Point3& point, int* mode) {
  float dx = point.x - anchor.x;
  float dz = point.z - anchor.z;
  const int given = mode != nullptr ? *mode : -1;
  switch (given) {
    case 0:
      dz = 0.0f;
      break;
    case 1:
      dx = 0.0f;
      break;
    case 2:
      dz = dx;
      break;
    case 3:
      dz = -dx;
      break;
    case -1: {
      auto sign = [](float v) { return v < -1e-5f ? -1.0f : (v > 1e-5f ? 1.0f : 0.0f); };
      const float ax = std::abs(dx);
      const float az = std::abs(dz);
      int decided;
      if (ax > az) {
        // The diagonal wins while the longer offset is under twice the shorter. Offsets (10, 6)
        // snap to (10, 10), mode 2; (10, 4) snap to (10, 0), mode 0.
        if (ax < 2.0f * az) {
          dz = sign(dz) * ax;
          decided = sign(dx) == sign(dz) ? 2 : 3;
        } else {
          dz = 0.0f;
          decided = 0;
        }
      } else if (az < 2.0f * ax) {
        dx = sign(dx) * az;
        decided = sign(dx) == sign(dz) ? 2 : 3;
      } else {
        dx = 0.0f;
        decided = 1;
      }
      // The choice is stored only once the unsnapped offset exceeds 6 on one axis. Until then each
      // call decides afresh; afterwards a caller passing the same mode back stays on that
      // direction.
      if (mode != nullptr && std::max(ax, az) > 6.0f) *mode = decided;
      break;
    }
    default:
      return;
  }
  point.x = anchor.x + dx;
  point.z = anchor.z + dz;
}

}  // namespace caldrix
