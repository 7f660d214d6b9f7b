/*
 * Turns a pool's outline and its islands into the coping and the walls, then has the floor built.
 * Each curve becomes a list of points with two parallel lists, a corner flag per point and a kind
 * for the edge that starts there. LoftOutline winds the points, InsertKindTransitions moves kind
 * changes off the corners, BuildCoping lays the strip, and LoftCurve derives the final wall path
 * and sweeps the profiles along it. The parallel lists must keep equal lengths throughout, so
 * whoever adds or drops a point must do so in all of them.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/reversepoints.h"
#include "mesh/stripbuilder.h"
#include "outline/shape.h"
#include "pools/pool.h"
#include "pools/poolshellbuilder.h"

namespace caldrix {

namespace {

// The side of the outline's direction on which the wall stands: away from the water for an
// outline wound up.
constexpr float kOuterSide = 1.0f;

// Rounds before clamping, so 2.6 is kind 3 and -1 is kind 0. The kinds later serve as indices into
// profiles_, which is why a stray value must not get through.
uint8_t EdgeKindOf(const CurvePoint& point) {
  const float value = std::round(point.data[Pool::kEdgeKindSlot]);
  return static_cast<uint8_t>(
      std::clamp(value, 0.0f, static_cast<float>(Pool::kEdgeKindCount - 1)));
}

// Samples inside a segment, with t above 0, are never hard corners; at t equal to 0 only these
// three point types are.
bool IsHardCorner(const PolylineVertexInfo& info) {
  return info.t == 0.0f && (info.type == CurvePoint::kCorner ||
                            info.type == CurvePoint::kFreeCubic || info.type == CurvePoint::kArc);
}

// The options of the strip that both lays the coping and prepares the wall's path, so that the
// walls and the coping share one outline and one outer face.
StripOptions CopingStripOptions(const PoolShellSettings& s, StripKind kind) {
  StripOptions options;
  options.width = s.wallWidth;
  options.height = s.copingHeight;
  options.overhang = s.copingOverhang;
  options.closed = true;
  options.kind = kind;
  options.clipOutlines = s.context;
  options.side = kOuterSide;
  options.noLift = true;
  return options;
}

}  // namespace

void PoolShellBuilder::LoftOutline(const Shape& shape, MeshList& meshes,
                                   std::vector<std::vector<Point3>>& outlinePaths,
                                   std::vector<std::vector<Point3>>& offsetPaths) {
  const size_t curveCount = shape.curves.size();
  outlinePaths.assign(curveCount, {});
  offsetPaths.assign(curveCount, {});
  for (size_t i = 0; i < curveCount; ++i) {
    // A copy, so that the transform leaves the shape's own curve untouched.
    Curve curve = *shape.curves[i];
    curve.Transform(shape.matrix);
    std::vector<Point3>& points = outlinePaths[i];
    std::vector<PolylineVertexInfo> infos;
    curve.Tessellate(points, false, &infos, Curve::kNoValue);
    const size_t n = points.size();
    std::vector<uint8_t> corners(n, 0);
    std::vector<uint8_t> kinds(n, 0);
    // Points without tessellation info, or whose source point is out of range, keep kind 0.
    for (size_t j = 0; j < n && j < infos.size(); ++j) {
      corners[j] = IsHardCorner(infos[j]) ? 1 : 0;
      const int32_t source = infos[j].sourceId;
      if (source >= 0 && static_cast<size_t>(source) < curve.points.size())
        kinds[j] = EdgeKindOf(curve.points[static_cast<size_t>(source)]);
      // Without coping, kind 1 is treated as 0, so the two no longer split the wall: kinds 0, 1,
      // 1, 3 become 0, 0, 0, 3.
      if (settings_.copingType == 0 && kinds[j] == 1) kinds[j] = 0;
    }
    // The outline winds up and every island down, so that the outer face is on one side.
    bool up = true;
    if (n >= 2) {
      Plane plane;
      ComputePolygonPlane(plane, points.data(), static_cast<int>(n));
      up = plane.b > 0.0f;
    }
    // Only curve 0 should face up, so a curve is reversed when its direction disagrees with its
    // place: a downward outline or an upward island.
    if (up != (i == 0)) {
      ReversePoints(points);
      std::reverse(kinds.begin(), kinds.end());
      std::reverse(corners.begin(), corners.end());
      // Kinds belong to edges, not points, so reversing alone puts them one place off. Points 0,
      // 1, 2 with edge kinds a, b, c become points 2, 1, 0; the edges are now b, a, c, while the
      // reversed list reads c, b, a. Moving its first entry to the end corrects that. Corner flags
      // belong to points and need no shift.
      if (n > 1) std::rotate(kinds.begin(), kinds.begin() + 1, kinds.end());
    }
    // The order matters: both later steps need the added points, and LoftCurve replaces these
    // lists with its own, so the coping must be built from them first.
    InsertKindTransitions(points, corners, kinds);
    BuildCoping(meshes, points, corners, kinds);
    LoftCurve(meshes, points, corners, kinds, offsetPaths[i]);
  }
  Polyline& polyline = const_cast<Polyline&>(shape.outline);
  BuildFloor(polyline.GetBounds());
}

// Where the kind changes at a hard corner, the edge with the lower kind is carried round the
// corner and a short way along the other edge, so the change falls on a straight stretch. Kind
// changes at points that are not hard corners stay where they are.
void PoolShellBuilder::InsertKindTransitions(std::vector<Point3>& points,
                                             std::vector<uint8_t>& corners,
                                             std::vector<uint8_t>& kinds) const {
  // The distance clears the coping's overhang by a little: an overhang of 2 moves the change 2.1
  // away from the corner.
  const float d = settings_.copingOverhang + 0.1f;
  for (size_t j = 0; j < points.size(); ++j) {
    const size_t n = points.size();
    const size_t prev = j == 0 ? n - 1 : j - 1;
    if (corners[j] != 1 || kinds[j] == kinds[prev]) continue;
    Point3 a = points[prev] - points[j];
    Point3 b = points[(j + 1) % n] - points[j];
    // With a neighbour practically on the same spot there is no usable direction, so the corner
    // stays as it is.
    if (a.Normalize() < 1e-5f || b.Normalize() < 1e-5f) continue;
    // The edge leaving the corner has the lower kind, so it begins early, at a new point on the
    // edge before. Kinds 3 then 1 give 3 up to the new point and 1 from there through the corner.
    if (kinds[j] < kinds[prev]) {
      const uint8_t kind = kinds[j];
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(j), points[j] + a * d);
      corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(j), 1);
      kinds.insert(kinds.begin() + static_cast<std::ptrdiff_t>(j), kind);
    } else {
      // The edge before has the lower kind, so it runs on past the corner: the corner takes that
      // kind, and the new point after it starts the higher one.
      const uint8_t kind = kinds[j];
      const Point3 inserted = points[j] + b * d;
      kinds[j] = kinds[prev];
      points.insert(points.begin() + static_cast<std::ptrdiff_t>(j + 1), inserted);
      corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(j + 1), 1);
      kinds.insert(kinds.begin() + static_cast<std::ptrdiff_t>(j + 1), kind);
    }
    // Steps over the added point. After the second case that point is itself a corner with a kind
    // change, and it would otherwise get another point, then another, without end.
    ++j;
  }
}

void PoolShellBuilder::BuildCoping(MeshList& meshes, const std::vector<Point3>& points,
                                   const std::vector<uint8_t>& corners,
                                   const std::vector<uint8_t>& kinds) const {
  if (settings_.copingType == 0) return;
  const StripKind kind = static_cast<StripKind>(settings_.copingType);
  // Seamless coping wears the wall's material; the other types wear the coping's.
  const auto& material = settings_.copingType == static_cast<int32_t>(StripKind::kSeamless)
                             ? materials_[kWallSlot]
                             : materials_[kCopingSlot];
  StripOptions options = CopingStripOptions(settings_, kind);
  // The height is set on a copy, since LoftCurve still needs the caller's points.
  std::vector<Point3> path = points;
  for (Point3& p : path) p.y = settings_.topY;
  StripBuilder strip;
  strip.Build(meshes, material, path, kinds, corners, options);
}

// Replaces the curve's points with the wall path and fills in its outer edge, then sweeps and caps
// the walls. The strip is built only for its paths: its meshes go to a list that is thrown away.
// As it uses the same options as the coping apart from the kind, the walls line up with the
// coping.
void PoolShellBuilder::LoftCurve(MeshList& meshes, std::vector<Point3>& points,
                                 std::vector<uint8_t>& corners, std::vector<uint8_t>& kinds,
                                 std::vector<Point3>& outer) {
  StripBuilder strip;
  MeshList none;
  strip.Build(none, materials_[kWallSlot], points, kinds, corners,
              CopingStripOptions(settings_, StripKind::kNone));
  points = strip.outline;
  outer = strip.offsetEdge;
  kinds = strip.segmentEnabled;
  corners = strip.cornerTypes;
  for (uint8_t& c : corners) c = c == kStripSeam ? 1 : 0;
  const size_t count = points.size();
  // If the strip gives too few points or lists of unequal length, all four are emptied, so the
  // curve gets no wall and its returned paths are empty.
  if (count < 2 || outer.size() != count || kinds.size() != count || corners.size() != count) {
    points.clear();
    outer.clear();
    kinds.clear();
    corners.clear();
    return;
  }
  for (Point3& p : points) p.y = settings_.topY;
  for (Point3& p : outer) p.y = settings_.topY;
  // Points next to a kind change stay, so that every run keeps its ends.
  std::vector<uint8_t> locks = corners;
  // Both ends of an edge where the kind changes are locked: with kinds 0, 0, 3 all three points
  // stay, since the change from 3 back to 0 across the seam counts too.
  for (size_t k = 0; k < count; ++k) {
    const size_t next = (k + 1) % count;
    if (kinds[k] != kinds[next]) locks[k] = locks[next] = 1;
  }
  std::vector<int32_t> removed;
  ReducePolyline(points, outer, true, &removed, 0.001f, 9999999.0f, &locks);
  // The reduction thins both paths but not these two lists. Each erase shifts the entries behind
  // it, so the indices are applied strictly in the order reported.
  for (int32_t index : removed) {
    if (index < 0 || static_cast<size_t>(index) >= kinds.size()) continue;
    kinds.erase(kinds.begin() + index);
    corners.erase(corners.begin() + index);
  }
  if (points.size() < 2 || kinds.size() != points.size()) return;
  SweepRuns(points, outer, corners, kinds);
  AddEndCaps(meshes, points, outer, kinds);
}

// Runs end at the first hard corner or kind change; the point where one ends belongs to it and
// starts the next. Texture u runs on across the runs of one curve.
void PoolShellBuilder::SweepRuns(const std::vector<Point3>& points,
                                 const std::vector<Point3>& outer,
                                 const std::vector<uint8_t>& corners,
                                 const std::vector<uint8_t>& kinds) {
  // Takes the path run by run and sweeps the profile of each run's kind. With six points of one
  // kind and corners at 0 and 3, the runs are 0, 1, 2, 3 and then 3, 4, 5, 0.
  const size_t n = points.size();
  Point3 lengths{};
  size_t i = 0;
  for (;;) {
    std::vector<Point3> railA{points[i]};
    std::vector<Point3> railB{outer[i]};
    std::vector<uint8_t> flags{corners[i]};
    const uint8_t kind = kinds[i];
    bool closed = false;
    bool done = false;
    size_t j = i + 1;
    // A run that starts at the last point has only the closing edge back to point 0.
    if (i == n - 1) {
      railA.push_back(points[0]);
      railB.push_back(outer[0]);
      flags.push_back(corners[0]);
      done = true;
    } else {
      for (; j < n; ++j) {
        railA.push_back(points[j]);
        railB.push_back(outer[j]);
        flags.push_back(corners[j]);
        if (kinds[j] != kind || corners[j] == 1) break;
      }
      // The rail also reaches n points when the run breaks at the last one, so that point's kind
      // and corner flag are checked too. A closed run is swept as a loop and does not repeat point
      // 0.
      closed = kinds[n - 1] == kind && railA.size() == n && corners[n - 1] == 0;
      done = closed;
      if (j >= n && !closed) {
        railA.push_back(points[0]);
        railB.push_back(outer[0]);
        flags.push_back(corners[0]);
        done = true;
      }
    }
    const WallProfile& profile = profiles_[kind];
    Lofter lofter;
    lofter.SweepProfileAlongPath(profile.spans, profile.vertices, railA, railB, flags, closed,
                                 settings_.wallWidth, &lengths);
    if (settings_.negEdgeWater != 0 && railA.size() > 1 && !profile.spillPath.empty()) {
      // The kind beyond an open run's end at point 0 counts as none, so that end is marked.
      const uint8_t before = i >= 1 ? kinds[i - 1] : (closed ? kinds[n - 1] : 0);
      const uint8_t after = j < n ? kinds[j] : (closed ? kinds[0] : 0);
      // Bit 1 marks a kind change at the run's start and bit 2 one at its end. A run that ends at
      // a corner with the same kind beyond it gets no mark there.
      RecordSpillRim(profile, railA, railB, closed,
                     static_cast<uint8_t>((before != kind ? 1 : 0) | (after != kind ? 2 : 0)));
    }
    if (done || j >= n) break;
    i = j;
  }
}

// Where a plain or coping wall meets another kind, each side's section is closed.
void PoolShellBuilder::AddEndCaps(MeshList& meshes, const std::vector<Point3>& points,
                                  const std::vector<Point3>& outer,
                                  const std::vector<uint8_t>& kinds) {
  std::vector<MeshBuilder> caps;
  caps.reserve(kProfileCount);
  for (int k = 0; k < kProfileCount; ++k) {
    caps.emplace_back(true);
    caps.back().warnUnwelded = false;
  }
  const size_t n = points.size();
  // Caps are gathered per kind over the whole curve, so each kind gives at most one call that
  // emits a mesh. Kinds 0 then 3 close both sections at that point, whereas 2 then 4 close
  // neither.
  for (size_t k = 0; k < n; ++k) {
    const uint8_t before = kinds[k == 0 ? n - 1 : k - 1];
    const uint8_t now = kinds[k];
    if (before == now || (before >= 2 && now >= 2)) continue;
    AddWallEndCap(caps[before], profiles_[before].endCap, points[k], outer[k], true);
    AddWallEndCap(caps[now], profiles_[now].endCap, points[k], outer[k], false);
  }
  for (int k = 0; k < kProfileCount; ++k) {
    const WallProfile& profile = profiles_[static_cast<size_t>(k)];
    // A negative slot means that the kind has no material for its caps, and no mesh is made.
    if (caps[static_cast<size_t>(k)].indices.empty() || profile.endCapSlot < 0) continue;
    EmitPoolMesh(caps[static_cast<size_t>(k)], meshes,
                 materials_[static_cast<size_t>(profile.endCapSlot)], settings_.context);
  }
}

// Stores a run's rim together with a unit direction from each rim point towards the outer edge.
// The paths are taken by value because a closed one is extended here.
void PoolShellBuilder::RecordSpillRim(const WallProfile& profile, std::vector<Point3> rim,
                                      std::vector<Point3> outer, bool closed, uint8_t endFlags) {
  // Repeating the first point makes the closing edge explicit: a loop of 4 points is stored as 5.
  if (closed) {
    rim.push_back(rim.front());
    outer.push_back(outer.front());
  }
  std::vector<Point3> directions;
  directions.reserve(rim.size());
  for (size_t k = 0; k < rim.size(); ++k) {
    Point3 d = outer[k] - rim[k];
    d.Normalize();
    directions.push_back(d);
  }
  spillRims_.push_back({profile.spillPath, std::move(rim), std::move(directions), endFlags});
}

}  // namespace caldrix
