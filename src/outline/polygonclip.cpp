/*
 * Cuts polylines, segments and polygons by planes, axis lines, boxes and convex outlines, and
 * hands back the pieces through buffers and lists of the caller. The float point clippers compare
 * with exact zero, while the segment and 2D functions and the mesh splitters sort points through
 * ClassifySide with a tolerance, so a point close to a plane counts as on it. The axis splitter
 * and the double precision splitters all run through one template walk that takes the distance and
 * crossing functions as arguments. Functions that cut by several planes feed the result of one cut
 * into the next, and nothing is remembered between calls.
 */
#include "outline/polygonclip.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/math/lines.h"
#include "foundation/math/projection.h"

namespace caldrix {

namespace {

// The double splitters compare with the float tolerance widened, so that a polygon sorts the
// same way in single and double precision.
constexpr double kDoubleSideTolerance = static_cast<double>(kSideTolerance);

// Polygons up to this size keep their distances and sides on the stack.
constexpr int kSmallSplitPolygon = 32;

// w is blended like the other three, so the result is again a homogeneous point that ClipCode can
// test against its own w.
Float4 Lerp4(const Float4& p, const Float4& q, float t) {
  return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t,
          p.w + (q.w - p.w) * t};
}

// v + (u − v)·t over every field; the normal is made unit length again unless it is zero.
MeshVertex CrossMeshVertex(const MeshVertex& v, const MeshVertex& u, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  MeshVertex out{v.position + (u.position - v.position) * t, v.normal + (u.normal - v.normal) * t,
                 mix(v.u, u.u), mix(v.v, u.v)};
  // A blend of two unit normals is shorter than 1: halfway between perpendicular ones it is about
  // 0.707 long.
  out.normal.Normalize();
  return out;
}

// The same in double precision; the normal is rescaled only when longer than 1e-5.
DMeshVertex CrossDMeshVertex(const DMeshVertex& v, const DMeshVertex& u, double t) {
  DMeshVertex out{v.position + (u.position - v.position) * t, v.normal + (u.normal - v.normal) * t,
                  v.u + (u.u - v.u) * t, v.v + (u.v - v.v) * t};
  out.normal.Normalize();
  return out;
}

// The walk shared by the plane splitters. Vertices on the plane or on the current side join
// the current side's list; at a change of side a crossing between the previous vertex and
// this one joins both lists first. With `shortcut`, a polygon with no vertex strictly on each
// side returns its side (+1 or -1) and leaves the lists untouched; otherwise the lists are
// emptied and filled and 0 is returned (both stay empty when every vertex is on the plane).
template <typename Vertex, typename Real, typename DistanceFn, typename CrossFn>
int SplitPolygonAtPlane(const Vertex* polygon, int count, Real tolerance, bool shortcut,
                        DistanceFn distanceOf, CrossFn crossing, std::vector<Vertex>& positive,
                        std::vector<Vertex>& negative) {
  // The pointers below pick the storage: 32 vertices still fit these arrays, 33 move to the
  // vectors.
  Real smallDistances[kSmallSplitPolygon];
  int8_t smallSides[kSmallSplitPolygon];
  std::vector<Real> largeDistances;
  std::vector<int8_t> largeSides;
  Real* distance = smallDistances;
  int8_t* side = smallSides;
  if (count > kSmallSplitPolygon) {
    largeDistances.resize(count);
    largeSides.resize(count);
    distance = largeDistances.data();
    side = largeSides.data();
  }
  // The first vertex off the plane. The walk starts there because a vertex on the plane cannot
  // tell which list is being filled.
  int first = -1;
  bool hasPositive = false;
  bool hasNegative = false;
  for (int i = 0; i < count; ++i) {
    distance[i] = distanceOf(polygon[i]);
    side[i] = static_cast<int8_t>(ClassifySide(distance[i], tolerance));
    if (side[i] != 0 && first < 0) first = i;
    hasPositive = hasPositive || side[i] > 0;
    hasNegative = hasNegative || side[i] < 0;
  }
  // This return comes before the lists are cleared, so they still hold whatever an earlier call
  // left in them. Callers must look at the returned side before reading them.
  if (shortcut && first >= 0 && !(hasPositive && hasNegative)) return side[first];
  positive.clear();
  negative.clear();
  if (first < 0) return 0;

  auto listOf = [&](int s) -> std::vector<Vertex>& { return s > 0 ? positive : negative; };
  int current = side[first];
  // Starts after `first` and ends on it, so the closing edge is handled too. A square with
  // distances 1, 1, -1, -1 gives the positive list vertex 1, two crossings and vertex 0, and the
  // negative list crossing, vertex 2, vertex 3, crossing.
  for (int k = 1; k <= count; ++k) {
    const int i = (first + k) % count;
    if (side[i] == 0 || side[i] == current) {
      listOf(current).push_back(polygon[i]);
      continue;
    }
    // The previous vertex is on the plane or on the current side, so the divisor is at least
    // the tolerance.
    const int previous = (i + count - 1) % count;
    // Measured from this vertex back to the previous one: distances -1 here and 3 there give -1 /
    // -4 = 0.25, a quarter of the way back.
    const Real t = distance[i] / (distance[i] - distance[previous]);
    const Vertex cross = crossing(polygon[i], polygon[previous], t);
    positive.push_back(cross);
    negative.push_back(cross);
    listOf(side[i]).push_back(polygon[i]);
    current = side[i];
  }
  return 0;
}

}  // namespace

// Keeps what has distance 0 or more. `out` needs room for 2·count - 1 points and must not be the
// input, as writing can run ahead of reading. Separate pieces come out as one list: distances 1,
// -1, 1 give 4 points, with the two crossings joined along the plane.
int ClipPolylineByPlane(const Point3* points, int count, Point3* out, const Plane& plane) {
  if (count <= 0) return 0;
  int written = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const Point3& p = points[i];
    const Point3& q = points[i + 1];
    const float d0 = plane.Distance(p);
    const float d1 = plane.Distance(q);
    if (d0 >= 0.0f) {
      out[written++] = p;
      if (d1 < 0.0f) out[written++] = p + (q - p) * (d0 / (d0 - d1));
    } else if (d0 < 0.0f && d1 > 0.0f) {
      // Only for an end strictly in front; an end exactly on the plane is written as the start of
      // the next segment or as the last point.
      out[written++] = q + (p - q) * (d1 / (d1 - d0));
    }
  }
  // The last point starts no segment, so the loop has not written it.
  if (plane.Distance(points[count - 1]) >= 0.0f) out[written++] = points[count - 1];
  return written;
}

// Treats the points as a closed ring. An edge writes at most two points, so 2·count is room enough
// in `out`. The result may have fewer than 3 points, for example when just one corner touches the
// plane from behind.
int ClipPolygonByPlane(const Point3* points, int count, Point3* out, const Plane& plane) {
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const Point3& p = points[i];
    const Point3& q = points[(i + 1) % count];
    const float d0 = plane.Distance(p);
    const float d1 = plane.Distance(q);
    if (d0 >= 0.0f) out[written++] = p;
    // A crossing only where the edge passes strictly through: an end on the plane is already
    // written as a point of its own.
    if ((d0 > 0.0f && d1 < 0.0f) || (d0 < 0.0f && d1 > 0.0f)) {
      // Serves both directions, because numerator and divisor share their sign: 1 / (1 + 3) and -1
      // / (-1 - 3) are both 0.25.
      out[written++] = p + (q - p) * (d0 / (d0 - d1));
    }
  }
  return written;
}

// Returns false with an emptied list as soon as fewer than 2 points remain; without planes, a
// polyline of 2 or more points stays as it is.
bool ClipPolylineByPlanes(std::vector<Point3>& polyline, const Plane* planes, int planeCount) {
  if (polyline.size() < 2) {
    polyline.clear();
    return false;
  }
  if (planeCount <= 0) return true;
  std::vector<Point3> from = polyline;
  std::vector<Point3> to;
  int count = static_cast<int>(from.size());
  for (int i = 0; i < planeCount; ++i) {
    // The largest output ClipPolylineByPlane can write. `count` is at least 2 here, so the
    // unsigned subtraction cannot wrap.
    to.resize(2 * static_cast<size_t>(count) - 1);
    count = ClipPolylineByPlane(from.data(), count, to.data(), planes[i]);
    if (count < 2) {
      polyline.clear();
      return false;
    }
    std::swap(from, to);
  }
  // After the swap `from` still has the size of the worst case; only its first `count` points are
  // valid.
  from.resize(count);
  polyline = std::move(from);
  return true;
}

// Shortens the segment in place to the part in front of all planes. When it returns false, earlier
// planes may already have moved an end and set `clipped`, so the ends are then of no use.
bool ClipSegmentByPlanes(Point3& a, Point3& b, const Plane* planes, int planeCount, bool& clipped) {
  clipped = false;
  for (int i = 0; i < planeCount; ++i) {
    const float da = planes[i].Distance(a);
    const float db = planes[i].Distance(b);
    const int sa = ClassifySide(da, kSideTolerance);
    const int sb = ClassifySide(db, kSideTolerance);
    if (sa != -1 && sb != -1) continue;
    // At least one end is behind here. A product other than -1 means the other is behind or on the
    // plane, so at most a touching point would remain.
    if (sa * sb != -1) return false;
    const Point3 crossing = a + (b - a) * (da / (da - db));
    (sa == -1 ? a : b) = crossing;
    clipped = true;
  }
  return true;
}

// The codes must be those of the ends passed in. Each pass moves one outside end onto one plane,
// so with six planes and two ends there are at most 12 passes. The ends may have been changed even
// when the result is false.
bool ClipSegmentHomogeneous(Float4& a, Float4& b, int codeA, int codeB) {
  constexpr int kAllPlanes = kClipLeft | kClipRight | kClipTop | kClipBottom | kClipNear | kClipFar;
  codeA &= kAllPlanes;
  codeB &= kAllPlanes;
  // The planes each end may still be clipped by: one use per plane and end bounds the loop.
  int unusedA = kAllPlanes;
  int unusedB = kAllPlanes;
  while (codeA != 0 || codeB != 0) {
    // Both ends lie outside the same plane, so nothing between them can be visible.
    if ((codeA & codeB) != 0) return false;
    const bool moveA = codeA != 0;
    Float4& p = moveA ? a : b;
    const Float4& q = moveA ? b : a;
    int& code = moveA ? codeA : codeB;
    int& unused = moveA ? unusedA : unusedB;
    // Isolates the lowest set bit: 6 (binary 110) gives 2.
    const int plane = code & -code;
    unused &= ~plane;
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float dz = q.z - p.z;
    const float dw = q.w - p.w;
    float t = 0.0f;
    switch (plane) {
      case kClipLeft:
        // Solves p.x + t·dx = -(p.w + t·dw). With p.x = -3, q.x = 1 and both w = 1, t = 2 / 4 =
        // 0.5 and the new x is -1. The other cases do the same for their own bound.
        t = (-p.w - p.x) / (dx + dw);
        break;
      case kClipRight:
        t = (p.w - p.x) / (dx - dw);
        break;
      case kClipTop:
        t = (p.w - p.y) / (dy - dw);
        break;
      case kClipBottom:
        t = (-p.w - p.y) / (dy + dw);
        break;
      case kClipNear:
        // The near bound is z = 0, so w plays no part; the far bound below is z = w.
        t = -p.z / dz;
        break;
      default:
        t = (p.w - p.z) / (dz - dw);
        break;
    }
    p = Lerp4(p, q, t);
    // Rounding can leave the moved end slightly outside the plane it was just put on. The mask
    // hides planes already used, or the same bit could come back again and again.
    code = ClipCode(p) & unused;
  }
  return true;
}

// `keptSide` is 1 for coordinates above `value` and -1 for those below. `out` must be another list
// than `polygon`, since it is cleared first.
void ClipPolygon2DByAxisLine(const std::vector<Point2>& polygon, std::vector<Point2>& out, int axis,
                             float value, int keptSide) {
  out.clear();
  const int count = static_cast<int>(polygon.size());
  auto coordinate = [axis](const Point2& p) { return axis == 0 ? p.x : p.y; };
  auto sideOf = [&](const Point2& p) {
    return ClassifySide(coordinate(p) - value, kSideTolerance);
  };
  int start = 0;
  while (start < count && sideOf(polygon[start]) != keptSide) ++start;
  // No vertex strictly on the kept side: a polygon that only touches the line, or lies on it,
  // gives nothing.
  if (start == count) return;
  int current = keptSide;
  for (int k = 1; k <= count; ++k) {
    const int i = (start + k) % count;
    const Point2& v = polygon[i];
    const int side = sideOf(v);
    if (side == 0 || side == current) {
      // A vertex on the line belongs to the side being walked, so it is dropped while the walk is
      // on the other side.
      if (current == keptSide) out.push_back(v);
      continue;
    }
    const Point2& u = polygon[(i + count - 1) % count];
    const float cv = coordinate(v);
    // For value 10, v at 12 and u at 4 the factor is 2 / 8 = 0.25, which puts the point at 12 - 2
    // = 10.
    out.push_back(v + (u - v) * ((cv - value) / (cv - coordinate(u))));
    if (side == keptSide) out.push_back(v);
    current = side;
  }
}

void ClipPolygon2DToBox(std::vector<Point2>& polygon, const Box2& box) {
  const struct {
    int axis;
    float value;
    int kept;
  } passes[] = {{0, box.minX, 1}, {0, box.maxX, -1}, {1, box.minY, 1}, {1, box.maxY, -1}};
  // Room for the usual few crossings, so that the passes do not regrow their lists.
  std::vector<Point2> clipped;
  clipped.reserve(polygon.size() + 8);
  for (const auto& pass : passes) {
    ClipPolygon2DByAxisLine(polygon, clipped, pass.axis, pass.value, pass.kept);
    // Makes the result the input of the next pass; the old points left in `clipped` are cleared
    // there.
    std::swap(polygon, clipped);
    if (polygon.empty()) return;
  }
  if (polygon.size() < 3) polygon.clear();
}

// Appends point pairs without clearing either list. A segment lying on the line goes to the front;
// one that touches it from behind goes whole to the back.
void SplitSegmentByLine2D(const Point2& a, const Point2& b, const Line2D& line,
                          std::vector<Point2>& front, std::vector<Point2>& back) {
  const float da = line.Distance(a);
  const float db = line.Distance(b);
  const int sa = ClassifySide(da, kSideTolerance);
  const int sb = ClassifySide(db, kSideTolerance);
  if (sa != -1 && sb != -1) {
    front.insert(front.end(), {a, b});
  } else if (sa * sb == -1) {
    const Point2 m = a + (b - a) * (da / (da - db));
    std::vector<Point2>& first = sa == -1 ? back : front;
    std::vector<Point2>& second = sa == -1 ? front : back;
    first.insert(first.end(), {a, m});
    second.insert(second.end(), {m, b});
  } else {
    back.insert(back.end(), {a, b});
  }
}

// Points are taken in pairs, and an odd last one is ignored. Inside means behind every edge line,
// so the convex polygon must run with its interior to the right of its edges. A polygon without
// usable edges gives no lines, and all segments land in `inside`.
void SplitSegmentsByConvexPolygon2D(const std::vector<Point2>& segments,
                                    const std::vector<Point2>& polygon,
                                    std::vector<Point2>& outside, std::vector<Point2>& inside) {
  // A zero-length edge has no direction; a line through it would put every point on it and
  // so send everything outside.
  std::vector<Line2D> lines;
  lines.reserve(polygon.size());
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point2& p = polygon[i];
    const Point2 d = polygon[(i + 1) % polygon.size()] - p;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.0f)) continue;
    // The edge direction turned a quarter to the left. For an edge from (0, 0) to (4, 0) it is (0,
    // 1), so the point (2, -3) has distance -3 and is behind.
    const Point2 n{-d.y / length, d.x / length};
    lines.push_back({n.x, n.y, -Dot(n, p)});
  }
  std::vector<Point2> inPlay;
  std::vector<Point2> behind;
  for (size_t k = 0; k + 1 < segments.size(); k += 2) {
    inPlay.assign({segments[k], segments[k + 1]});
    for (const Line2D& line : lines) {
      behind.clear();
      for (size_t i = 0; i + 1 < inPlay.size(); i += 2) {
        // Front parts go straight to `outside` and meet no further lines; only the part behind is
        // tested against the remaining edges.
        SplitSegmentByLine2D(inPlay[i], inPlay[i + 1], line, outside, behind);
      }
      std::swap(inPlay, behind);
      if (inPlay.empty()) break;
    }
    inside.insert(inside.end(), inPlay.begin(), inPlay.end());
  }
}

void SplitVerticesByAxis(const std::vector<MeshVertex>& polygon, std::vector<MeshVertex>& above,
                         std::vector<MeshVertex>& below, int axis, float value) {
  auto distance = [axis, value](const MeshVertex& v) {
    const float coordinate = axis == 0 ? v.position.x : (axis == 1 ? v.position.y : v.position.z);
    return coordinate - value;
  };
  // Without the shortcut a polygon on one side is copied into its list, so callers can read both
  // lists without a return value. One lying in the plane leaves both empty.
  SplitPolygonAtPlane(polygon.data(), static_cast<int>(polygon.size()), kSideTolerance, false,
                      distance, CrossMeshVertex, above, below);
}

// A result of 0 with both lists empty means the polygon lies in the plane; PlaneBsp drops such
// polygons while building its tree.
int SplitDPolygonByPlane(const DPlane& plane, const DPoint3* points, int count,
                         std::vector<DPoint3>& front, std::vector<DPoint3>& back) {
  auto distance = [&plane](const DPoint3& p) { return plane.Distance(p); };
  auto crossing = [](const DPoint3& v, const DPoint3& u, double t) { return v + (u - v) * t; };
  return SplitPolygonAtPlane(points, count, kDoubleSideTolerance, true, distance, crossing, front,
                             back);
}

int SplitDMeshPolygonByPlane(const DPlane& plane, const DMeshVertex* vertices, int count,
                             std::vector<DMeshVertex>& front, std::vector<DMeshVertex>& back) {
  return SplitDMeshPolygonByPlane(plane, vertices, count, front, back, kDoubleSideTolerance);
}

int SplitDMeshPolygonByPlane(const DPlane& plane, const DMeshVertex* vertices, int count,
                             std::vector<DMeshVertex>& front, std::vector<DMeshVertex>& back,
                             double tolerance) {
  auto distance = [&plane](const DMeshVertex& v) { return plane.Distance(v.position); };
  return SplitPolygonAtPlane(vertices, count, tolerance, true, distance, CrossDMeshVertex, front,
                             back);
}

// `polygons` ends up with the parts in front of all four planes. Cut parts are added to `removed`,
// which is not cleared, and are not tested against later planes. A polygon lying in one of the
// planes goes to neither list.
void ClipDMeshPolygonsByFourPlanes(const DPlane planes[4],
                                   std::vector<std::vector<DMeshVertex>>& polygons,
                                   std::vector<std::vector<DMeshVertex>>& removed) {
  std::vector<std::vector<DMeshVertex>> kept;
  std::vector<DMeshVertex> front;
  std::vector<DMeshVertex> back;
  for (int p = 0; p < 4; ++p) {
    kept.clear();
    kept.reserve(polygons.size());
    for (auto& polygon : polygons) {
      const int side = SplitDMeshPolygonByPlane(planes[p], polygon.data(),
                                                static_cast<int>(polygon.size()), front, back);
      if (side < 0) {
        removed.push_back(std::move(polygon));
      } else if (side > 0) {
        kept.push_back(std::move(polygon));
      } else if (!front.empty()) {
        // Copied, not moved, because both lists are reused as buffers for the next polygon.
        kept.push_back(front);
        if (!back.empty()) removed.push_back(back);
      }
    }
    std::swap(polygons, kept);
  }
}

// The planes face inward and have no y part, so the rectangle is unbounded in height. With maxZ =
// 10, z = 7 has distance 3 from the first plane and z = 12 has -2.
void MakeRectClipPlanes(int minX, int minZ, int maxX, int maxZ, Plane out[4]) {
  out[0] = {0.0f, 0.0f, -1.0f, static_cast<float>(maxZ)};
  out[1] = {0.0f, 0.0f, 1.0f, -static_cast<float>(minZ)};
  out[2] = {1.0f, 0.0f, 0.0f, -static_cast<float>(minX)};
  out[3] = {-1.0f, 0.0f, 0.0f, static_cast<float>(maxX)};
}

// Follows the polyline from its start and ends it at the first place within 0.1 of the closed
// outline; without such a place `out` is a full copy. `out` must not be the polyline itself, as it
// is overwritten before the loop reads on.
void TrimPolylineAtOutline(const std::vector<Point3>& polyline, const std::vector<Point3>& outline,
                           std::vector<Point3>& out) {
  if (polyline.size() < 2 || outline.size() < 2) {
    out = polyline;
    return;
  }
  constexpr float kTouch = 0.1f;
  out.assign(1, polyline[0]);
  for (size_t i = 0; i + 1 < polyline.size(); ++i) {
    const Point3& a = polyline[i];
    const Point3& b = polyline[i + 1];
    bool found = false;
    float nearest = 0.0f;
    Point3 touch;
    for (size_t j = 0; j < outline.size(); ++j) {
      Point3 q0 = outline[j];
      Point3 q1 = outline[(j + 1) % outline.size()];
      // The edge is moved to the height of b, so the outline's own heights have no influence.
      q0.y = b.y;
      q1.y = b.y;
      Point3 onPolyline;
      Point3 onOutline;
      float s = 0.0f;
      float t = 0.0f;
      if (!ClosestPointsOfLines(a, b, q0, q1, onPolyline, onOutline, &s, &t, true)) continue;
      const Point3 gap = onPolyline - onOutline;
      if (!(Dot(gap, gap) < kTouch * kTouch)) continue;
      // Edges come in outline order, not in order along the segment, so all are tried and the
      // smallest `s` wins.
      if (!found || s < nearest) {
        found = true;
        nearest = s;
        touch = onPolyline;
      }
    }
    if (found) {
      // The end point is the one on the polyline, which can be up to 0.1 off the outline.
      out.push_back(touch);
      return;
    }
    out.push_back(b);
  }
}

}  // namespace caldrix
