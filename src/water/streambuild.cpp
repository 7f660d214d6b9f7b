/*
 * Builds a stream's water from its outline and flow path, then draws and picks it.
 * BuildWaterSurface clips the outline to the terrain, spreads points along the rim and inside it,
 * triangulates them, lays them on the ground, gives each vertex coordinates across and along the
 * flow, and hands the mesh to one WaterStream. Update brings the flow path up to date before it
 * goes on to the rocks and water. PrepareGradingRun builds the surface and raises splashesPending,
 * and the next PostUpdate outside a change answers it by finding the edge splashes.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "foundation/geometry/polygonbandgrid.h"
#include "foundation/math/lines.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/resample.h"
#include "mesh/delaunaytriangulation.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"
#include "water/stream.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterstream.h"

namespace caldrix {

namespace {

constexpr float kStreamFlowUnit = 36.0f;
constexpr float kStreamRimStep = 12.0f;
// Limits the inner grid points and is also passed to both resamplings, of the rim and of the flow
// line, so it is not a cap on the whole mesh.
constexpr int kStreamMaxPoints = 10000;
constexpr uint32_t kStreamArrowColour = 0xFFFFFF5Au;

// Gives 0 without a terrain and outside the grid; a point exactly on the grid's border is still
// looked up.
float StreamGroundAt(float x, float z) {
  const Terrain* terrain = Terrain::Current();
  if (!terrain) return 0.0f;
  const TerrainGrid& grid = terrain->Grid();
  if (x < 0.0f || z < 0.0f || x > grid.Width() || z > grid.Depth()) return 0.0f;
  return grid.GetHeightAt(x, z);
}

// One Sutherland-Hodgman step: the part of `polygon` where a x + b y + c >= 0.
std::vector<Point2> ClipPolygonByLine(const std::vector<Point2>& polygon, float a, float b,
                                      float c) {
  // Walks the edges p to q, with d and e the line's values at the two ends. A p on the kept side
  // is copied, and a crossing is added where the signs differ.
  std::vector<Point2> out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2& p = polygon[i];
    const Point2& q = polygon[(i + 1) % n];
    const float d = a * p.x + b * p.y + c;
    const float e = a * q.x + b * q.y + c;
    if (d >= 0.0f) {
      out.push_back(p);
      // With d = 3 and e = -1 the crossing lies 3/4 of the way from p to q. The divisor cannot be
      // zero here, since d is at least 0 and e is below 0.
      if (e < 0.0f) out.push_back(p + (q - p) * (d / (d - e)));
    } else if (e > 0.0f) {
      // Entering from outside adds only the crossing; q itself follows when it becomes p. A q
      // exactly on the line (e = 0) is left to that turn too.
      out.push_back(q + (p - q) * (e / (e - d)));
    }
  }
  return out;
}

// The point of `points` nearest to a query in the ground plane: the points sorted by x, the
// search walking out from the query's x until no nearer point can follow.
class NearestFlowPoint {
 public:
  // Sorts indices and leaves the points in flow order, because Find must answer with a position
  // along the flow.
  explicit NearestFlowPoint(const std::vector<Point2>& points) : points_(points) {
    order_.resize(points.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(),
              [&points](int a, int b) { return points[a].x < points[b].x; });
  }
  // Returns an index into the points given to the constructor, or -1 when there are none.
  int Find(const Point2& q) const {
    const auto start = std::lower_bound(order_.begin(), order_.end(), q.x,
                                        [this](int i, float x) { return points_[i].x < x; }) -
                       order_.begin();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    const auto offer = [&](ptrdiff_t k) {
      const int i = order_[static_cast<size_t>(k)];
      const float dx = points_[i].x - q.x;
      // Points further out on this side have at least this x distance, so the walk can end: with a
      // best of 25, a point 6 away in x gives 36 and stops it. An equal value goes on, since it
      // may still be a tie.
      if (dx * dx > bestDistance) return false;
      const float dz = points_[i].y - q.y;
      const float distance = dx * dx + dz * dz;
      // Ties go to the earlier point along the flow.
      if (distance < bestDistance || (distance == bestDistance && i < best)) {
        bestDistance = distance;
        best = i;
      }
      return true;
    };
    // The first walk goes to greater x and the second to smaller x; the second starts with the
    // best of the first, which usually ends it sooner.
    for (ptrdiff_t k = start; k < static_cast<ptrdiff_t>(order_.size()) && offer(k); ++k) {
    }
    for (ptrdiff_t k = start - 1; k >= 0 && offer(k); --k) {
    }
    return best;
  }

 private:
  // Held by reference: the vector must outlive this object and stay unchanged, because the order
  // is worked out once.
  const std::vector<Point2>& points_;
  std::vector<int> order_;
};

// The crossing of the ray from `from` along `direction` (length `reach`) with `polygon`'s
// edges nearest to `from`; false when it meets none.
bool NearestEdgeCrossing(const std::vector<Point2>& polygon, const Point2& from,
                         const Point2& direction, float reach, Point2& crossing) {
  const Point2 to = from + direction * reach;
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    Point2 onA;
    Point2 onB;
    float s = 0.0f;
    float t = 0.0f;
    // The edge counts as met only if the points found on the two lines lie within about 0.003 of
    // each other, which is the 1e-5 limit on the squared gap below.
    IntersectLines2D(from, to, polygon[i], polygon[(i + 1) % polygon.size()], onA, onB, &s, &t,
                     true);
    const Point2 gap = onA - onB;
    if (gap.x * gap.x + gap.y * gap.y >= 1e-5f) continue;
    const Point2 away = onA - from;
    const float distance = away.x * away.x + away.y * away.y;
    if (distance < best) {
      best = distance;
      crossing = onA;
      found = true;
    }
  }
  return found;
}

// The unit vector runs from `to` towards `from`: (10, 0) and (4, 0) give (1, 0). Passing an end
// point first and its neighbour second therefore points out of the line. Equal points give a zero
// vector.
Point2 Direction(const Point2& from, const Point2& to) {
  const Point2 d = from - to;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return length > 0.0f ? d * (1.0f / length) : d;
}

// Carries a flow line that starts or ends inside `polygon` out to its edge.
void ExtendFlowToOutline(std::vector<Point2>& flow, const std::vector<Point2>& polygon,
                         const PolygonBandGrid& inside, float reach) {
  // The flow needs at least two points, as the neighbour of each end is read for the direction. An
  // end outside the polygon stays where it is.
  Point2 crossing;
  if (inside.Contains(flow.front()) &&
      NearestEdgeCrossing(polygon, flow.front(), Direction(flow[0], flow[1]), reach, crossing))
    flow.insert(flow.begin(), crossing);
  // Counted after the possible insertion at the front, so that n - 1 and n - 2 are still the last
  // two points.
  const size_t n = flow.size();
  if (inside.Contains(flow.back()) &&
      NearestEdgeCrossing(polygon, flow.back(), Direction(flow[n - 1], flow[n - 2]), reach,
                          crossing))
    flow.push_back(crossing);
}

// u (signed distance across the flow) and v (distance along it), in units of 36.
void SetFlowCoordinates(std::vector<WaterPoolVertex>& vertices, const std::vector<Point2>& flow,
                        float flowLength) {
  const NearestFlowPoint nearest(flow);
  const size_t n = flow.size();
  // Spreads flowLength evenly over the samples: a length of 360 with 11 points gives 360 / 36 / 10
  // = 1 a step, so vertices nearest to point 4 get v = 4.
  const float vStep = n > 1 ? flowLength / kStreamFlowUnit / static_cast<float>(n - 1) : 0.0f;
  for (WaterPoolVertex& vertex : vertices) {
    const int i = nearest.Find({vertex.x, vertex.z});
    if (i < 0) continue;
    const Point2& p = flow[static_cast<size_t>(i)];
    float side = 0.0f;
    // The side is the sign of a cross product with the segment that leaves the nearest point. The
    // last point has no such segment and uses the one that arrives.
    if (static_cast<size_t>(i) + 1 < n) {
      const Point2& next = flow[static_cast<size_t>(i) + 1];
      side = (next.x - p.x) * (vertex.z - p.y) - (next.y - p.y) * (vertex.x - p.x);
    } else if (i > 0) {
      const Point2& previous = flow[static_cast<size_t>(i) - 1];
      side = (p.x - previous.x) * (vertex.z - previous.y) - (p.y - previous.y) * (vertex.x - previous.x);
    }
    const float dx = vertex.x - p.x;
    const float dz = vertex.z - p.y;
    // For a segment from (0, 0) to (10, 0) and a vertex at (0, 18) the cross product is 180, so u
    // is +18 / 36 = 0.5. A product of zero takes the minus sign.
    vertex.u = (side > 0.0f ? 1.0f : -1.0f) * std::sqrt(dx * dx + dz * dz) / kStreamFlowUnit;
    vertex.v = static_cast<float>(i) * vStep;
  }
}

// The point `s` along the open `run` (its ends beyond them).
Point3 StreamPointAtDistance(const std::vector<Point3>& run, float s) {
  // The cursor and the walked distance start afresh in each call, so calls may come with distances
  // in any order.
  Point3 out;
  int cursor = 0;
  float walked = 0.0f;
  GetPolylinePointAtDistance(run, std::max(s, 0.0f), out, cursor, walked, false);
  return out;
}

}  // namespace

std::vector<Point2> ClipPolygonToRect(const std::vector<Point2>& polygon, float width,
                                      float depth) {
  std::vector<Point2> clipped = polygon;
  // Each row holds a, b and c of a kept half-plane, in the order y <= depth, y >= 0, x >= 0 and x
  // <= width.
  const float lines[4][3] = {{0, -1, depth}, {0, 1, 0}, {1, 0, 0}, {-1, 0, width}};
  for (const auto& line : lines) {
    if (clipped.size() < 3) break;
    clipped = ClipPolygonByLine(clipped, line[0], line[1], line[2]);
  }
  // Callers get either an empty list or at least three points.
  if (clipped.size() < 3) clipped.clear();
  return clipped;
}

// ---- Update -----------------------------------------------------------------------------

void Stream::Update() {
  Region::Update();
  // The flag goes up after the call because MakeDefaultFlowPath lowers it. BuildWaterSurface then
  // sees it and makes the default path again from the outline as it stands at that time.
  if (flowPath.GetPointCount() == 0) {
    MakeDefaultFlowPath();
    flowPathPending = true;
  }
  flowPath.UpdatePolyline(1, 0.0f);
  // While a change is going on, only the region and the flow path are kept up to date here.
  if (!IsInChange()) BuildRocksAndWater();
}

void Stream::PrepareGradingRun() {
  // The surface comes first, since building it empties the splash list that PostUpdate fills
  // later.
  BuildWaterSurface();
  splashesPending = true;
}

void Stream::MakeDefaultFlowPath() {
  const std::vector<Point3>& points = shape.outline.points;
  // Lowered before the test for an empty outline, so that case leaves the flow path untouched and
  // no longer pending.
  flowPathPending = false;
  if (points.empty()) return;
  Box3 box;
  for (const Point3& p : points) box.AddPoint(p);
  std::vector<Point3> ends;
  // A height spread below 1 counts as flat, and the path then crosses the box along x at its
  // middle z. Otherwise it runs from the highest outline point to the lowest, so the default flow
  // goes downhill.
  if (std::fabs(box.minY - box.maxY) < 1.0f) {
    const float middle = (box.minZ + box.maxZ) * 0.5f;
    ends = {{box.minX, 0.0f, middle}, {box.maxX, 0.0f, middle}};
  } else {
    // The first highest and the first lowest point in list order.
    const auto lower = [](const Point3& a, const Point3& b) { return a.y < b.y; };
    ends = {*std::max_element(points.begin(), points.end(), lower),
            *std::min_element(points.begin(), points.end(), lower)};
  }
  // The ends were read from the finished outline; the inverse takes them back into the space of
  // shape.matrix, which SetFromPoints is given along with them.
  Matrix inverse = shape.matrix;
  inverse.Invert();
  inverse.TransformPoints(ends.data(), static_cast<int>(ends.size()));
  flowPath.SetFromPoints(shape.matrix, ends, {1, 1}, false);
}

// ---- Water ------------------------------------------------------------------------------

void Stream::BuildWaterSurface() {
  waters.SetOwner(handle);
  // Everything is emptied before the first test, so each early return below leaves the stream
  // without water instead of with an old surface.
  waters.Clear();
  splashes.clear();
  waterVertices.clear();
  waterIndices.clear();
  shape.UpdatePolyline(1, 0.0f);
  // Written as a negated comparison so that a water level that is not a number also ends here.
  if (!(waterLevel > 0.0f) || DugWaterOnFlatGround()) return;
  std::vector<Point2> polygon;
  for (const Point3& p : shape.outline.points) polygon.push_back({p.x, p.z});
  if (const Terrain* terrain = Terrain::Current())
    polygon = ClipPolygonToRect(polygon, terrain->Grid().Width(), terrain->Grid().Depth());
  if (polygon.size() < 3) return;
  // Measured on the clipped polygon, so ground beyond the terrain does not widen the grid.
  const float perimeter = GetPolylineLength2D(polygon, true);
  if (flowPathPending) MakeDefaultFlowPath();
  flowPath.UpdatePolyline(1, 0.0f);
  Box2 box;
  for (const Point2& p : polygon) box.AddPoint(p.x, p.y);
  // Leaves a margin of 1 around the polygon for the triangulation area. The grid loops below take
  // it off again and start at the polygon's own lowest corner.
  box.minX -= 1;
  box.minY -= 1;
  box.maxX += 1;
  box.maxY += 1;
  PolygonBandGrid inside;
  inside.Build(polygon);
  // Rim points along the outline, then inner points on a grid that widens with the size.
  std::vector<Point3> rimSource;
  for (const Point2& p : polygon) rimSource.push_back({p.x, 0.0f, p.y});
  std::vector<Point3> points;
  ResamplePolylineEven(rimSource, points, kStreamRimStep, kStreamMaxPoints, true);
  // Rim points come first in the list, so an index below rimCount marks a rim point in the
  // triangle test further down.
  const size_t rimCount = points.size();
  // The grid step grows from 12 to 60: a perimeter of 6000 gives 12 + 48 * 0.25 = 24, and from
  // 24000 on it stays at 60.
  const float spacing = 12.0f + 48.0f * std::clamp(perimeter / 24000.0f, 0.0f, 1.0f);
  size_t inner = 0;
  for (float z = box.minY + 1; z < box.maxY - 1 && inner < kStreamMaxPoints; z += spacing)
    for (float x = box.minX + 1; x < box.maxX - 1 && inner < kStreamMaxPoints; x += spacing)
      if (inside.Contains({x, z})) {
        points.push_back({x, 0.0f, z});
        ++inner;
      }
  for (Point3& p : points) p.y = StreamGroundAt(p.x, p.z);
  std::vector<int32_t> triangles;
  // The triangulation gets a copy, so the ground heights in `points` cannot be altered by it; its
  // indices are used on both.
  std::vector<Point3> planar = points;
  DelaunayTriangulation triangulation;
  Box3 area;
  area.AddPoint({box.minX, 0.0f, box.minY});
  area.AddPoint({box.maxX, 1.0f, box.maxY});
  triangulation.Build(area, planar, nullptr, triangles, nullptr);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto i0 = static_cast<uint32_t>(triangles[t]);
    const auto i1 = static_cast<uint32_t>(triangles[t + 1]);
    const auto i2 = static_cast<uint32_t>(triangles[t + 2]);
    const Point3& p0 = points[i0];
    const Point3& p1 = points[i1];
    const Point3& p2 = points[i2];
    // A triangle touching the rim may bridge a bay of the outline: kept only when its centre
    // lies inside.
    if ((i0 < rimCount || i1 < rimCount || i2 < rimCount) &&
        !inside.Contains({(p0.x + p1.x + p2.x) / 3, (p0.z + p1.z + p2.z) / 3}))
      continue;
    // The upward part of the triangle's normal. Corners (0, 0), (0, 1) and (1, 0) in x and z give
    // +1 and keep their order; a negative value has the order reversed, so the whole surface is
    // wound the same way.
    const float ny = (p1.z - p0.z) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.z - p0.z);
    if (ny >= 0.0f) {
      waterIndices.insert(waterIndices.end(), {i0, i1, i2});
    } else {
      waterIndices.insert(waterIndices.end(), {i2, i1, i0});
    }
  }
  if (waterIndices.size() < 3) {
    waterIndices.clear();
    return;
  }
  // The flow line: the flow path (reversed to run the other way), carried to the outline.
  std::vector<Point2> flow;
  for (const Point3& p : flowPath.outline.points) flow.push_back({p.x, p.z});
  // Taken before the line is carried out to the outline, so v is scaled by the drawn path's
  // length.
  float flowLength = flowPath.outline.GetPlanLength();
  // Without a usable path the flow is a line of 10 units along x from the centre of the box, which
  // gives the later steps the two points they need.
  if (flow.size() < 2) {
    const Point2 centre{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f};
    flow = {centre, {centre.x + 10.0f, centre.y}};
    flowLength = 10.0f;
  }
  // Turning the points round is enough to turn the flow, because v grows with the index.
  if (reverseFlow) std::reverse(flow.begin(), flow.end());
  // Twice the longer side is more than the box's diagonal (at most about 1.41 times that side), so
  // a ray from inside reaches the outline in whatever direction it runs.
  ExtendFlowToOutline(flow, polygon, inside,
                      2.0f * std::max(box.maxX - box.minX, box.maxY - box.minY));
  std::vector<Point2> resampled;
  // Samples lie at a quarter of the mesh spacing, 6 units for a spacing of 24, so that
  // neighbouring vertices find different nearest points.
  ResamplePolylineEven2D(flow, resampled, spacing / 4.0f, kStreamMaxPoints, false);
  if (resampled.empty()) resampled.push_back(flow.front());
  // Height of the water against the ground: depth 24 at level 80 gives 2 - 24 * 0.2 = -2.8, and
  // level 100 gives 2 above it.
  const float offset = 2.0f - Depth() * (1.0f - waterLevel / 100.0f);
  Box3 surfaceBox;
  // Each point becomes a vertex, even one that no kept triangle uses, so the indices need no
  // renumbering.
  for (const Point3& p : points) {
    waterVertices.push_back({p.x, p.y + offset, p.z, 0.0f, 0.0f});
    surfaceBox.AddPoint({p.x, p.y + offset, p.z});
  }
  SetFlowCoordinates(waterVertices, resampled, flowLength);
  waters.Add(std::make_unique<WaterStream>(
      waterVertices.data(), static_cast<int32_t>(waterVertices.size()), waterIndices.data(),
      static_cast<int32_t>(waterIndices.size()), surfaceBox, WaterFlowRate(), 0xFFFFFFFFu));
  GrowDugWaterBox(bounds, surfaceBox);
}

void Stream::PostUpdate() {
  // Returning before the flag is read keeps a pending splash search alive until the change is
  // over.
  if (IsInChange()) return;
  waters.UpdateAll();
  if (!splashesPending) return;
  // Lowered before the tests below, so a stream without water does not repeat the search until the
  // next grading run.
  splashesPending = false;
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (waters.Empty() || !scene) return;
  FindEdgeSplashes(*this, shape.outline.points, true, waters.At(0), splashes, *scene);
}

// ---- Drawing ----------------------------------------------------------------------------

void Stream::Draw() {
  Region::Draw();
  if (rocks.enabled) rocks.model().Draw(this);
  const RenderPass* pass = CurrentPass();
  // The plan pass leaves the water out, and without a current pass nothing of it is drawn.
  if (pass && pass->kind != kPassPlan) waters.DrawAll();
  if (!ShowsEditMarkers() || !IsSelected() || editMode != kEditFlowPath) return;
  DrawOutline(*this, flowPath, true);
  DrawFlowArrows();
}

void Stream::DrawFlowArrows() {
  const std::vector<Point3>& points = flowPath.outline.points;
  const std::vector<PolylineVertexInfo>& info = flowPath.outline.vertexInfo;
  size_t start = 0;
  while (start + 1 < points.size()) {
    // One run a segment between two control points, closed by the next run's first point.
    size_t end = start + 1;
    // With source ids 0, 0, 0, 1, 1 the first run takes points 0 to 3 and the second 3 to 4. `end`
    // is at least start + 1 even after the clamp below, so the outer loop moves on.
    while (end < points.size() && end < info.size() && start < info.size() &&
           info[end].sourceId == info[start].sourceId)
      ++end;
    if (end >= points.size()) end = points.size() - 1;
    const std::vector<Point3> run(points.begin() + static_cast<ptrdiff_t>(start),
                                  points.begin() + static_cast<ptrdiff_t>(end) + 1);
    const float length = GetPolylineLength(run, false);
    if (run.size() >= 2 && length > 0.1f) {
      const float middle = length * 0.5f;
      // The direction is taken over 48 units around the middle, so a small kink there does not
      // turn the arrow; a run of 100 is read at 26, 50 and 74.
      const Point3 a = StreamPointAtDistance(run, middle - 24.0f);
      const Point3 b = StreamPointAtDistance(run, middle);
      const Point3 c = StreamPointAtDistance(run, middle + 24.0f);
      Point3 direction{c.x - a.x, 0.0f, c.z - a.z};
      const float size = std::sqrt(Dot(direction, direction));
      if (size > 0.0f) direction = direction * (1.0f / size);
      // The stored path keeps its order when the flow is reversed, so the arrow has to be turned
      // here.
      if (reverseFlow) direction = direction * -1.0f;
      DrawDirectionArrow(b, b + direction, 1.5f, kStreamArrowColour);
    }
    start = end;
  }
}

// ---- Picking ----------------------------------------------------------------------------

void Stream::PickWater(PickRecord& pick) { waters.HitTest(pick, this); }

}  // namespace caldrix
