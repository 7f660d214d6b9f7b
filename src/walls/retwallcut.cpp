/*
 * Cuts the terrain away on one side of the wall. ComputeCellRect rebuilds the path and bounds,
 * finds the polygon to be lowered and the grid cells it may touch; PrepareGrading then fills a
 * weight and a mask value per cell, and ApplyGrading passes them to the grid. The steps share
 * cutPolygon, cutCells, cutWeights and cutMask and must run in that order, since empty cells or
 * weights make the later ones do nothing. For an open wall the polygon is closed by a ray from
 * each end to the border of the bounds.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/resample.h"
#include "mesh/kdtree.h"
#include "objects/sceneservices.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/terrain.h"
#include "walls/retwall.h"

namespace caldrix {

namespace {

constexpr int kCutTries = 360;
constexpr float kDegree = 3.14159265358979f / 180.0f;
// The centre line is sampled this often for the distance queries, at most this many times.
constexpr float kCutSampleStep = 12.0f;
constexpr int kMaxCutSamples = 10000;
constexpr int kCutSmoothPasses = 4;
constexpr float kCutSimplify = 0.005f;
constexpr float kNoSpan = 9999999.0f;

// The angle is in radians, and y holds the world z.
Point2 Rotate(const Point2& v, float r) {
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

float Distance2(const Point2& a, const Point2& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Inserts the crossing of the ray from `origin` nearest to it into `ring` after the first corner
// of the edge it crosses; returns the index of the inserted point, or -1 when the ray crosses
// no edge.
int InsertRayCrossing(std::vector<Point2>& ring, const Point2& origin, const Point2& end) {
  int bestEdge = -1;
  float bestDistance = 0.0f;
  Point2 bestPoint;
  const int n = static_cast<int>(ring.size());
  for (int i = 0; i < n; ++i) {
    Point2 onRay;
    Point2 onEdge;
    float s = 0.0f;
    float t = 0.0f;
    IntersectLines2D(origin, end, ring[i], ring[(i + 1) % n], onRay, onEdge, &s, &t, true);
    // The limit is on the squared distance, so points up to about 0.003 inches apart count as a
    // crossing.
    if (Distance2(onRay, onEdge) >= 1e-5f) continue;
    const float d = Distance2(origin, onRay);
    if (bestEdge < 0 || d < bestDistance) {
      bestEdge = i;
      bestDistance = d;
      bestPoint = onRay;
    }
  }
  if (bestEdge < 0) return -1;
  ring.insert(ring.begin() + bestEdge + 1, bestPoint);
  return bestEdge + 1;
}

// The rotations of try k of the two cut rays.
std::pair<float, float> TryRotations(int k) {
  // Try 0 leaves both rays alone, try 1 turns the first by -5 degrees and try 2 by +10. Up to try
  // 71 this covers every multiple of 5 degrees for the first ray; the second follows alone, then
  // both together. Try 74 gives 370 degrees, which is 10 for the second ray.
  float t = static_cast<float>(k % 180) * 5.0f * kDegree;
  if (k % 2 == 1) t = -t;
  if (k < 72) return {t, 0.0f};
  if (k < 144) return {0.0f, t};
  if (k < 216) return {t, t};
  if (k < 288) return {-t, t};
  return {t, -t};
}

Point2 MovedToward(const Point2& from, const Point2& to, float distance) {
  const float length = std::sqrt(Distance2(from, to));
  // Coinciding points give no direction, and dividing by their distance would fail. The step is
  // not limited to the gap, so callers check the length first.
  if (length <= 0.0f) return from;
  return {from.x + (to.x - from.x) / length * distance,
          from.y + (to.y - from.y) / length * distance};
}

}  // namespace

Point3 RetWall::GetCutRayDir(int end, Point3* point) const {
  const std::vector<Point3>& line = outline.outline.points;
  const size_t n = line.size();
  if (n < 2) return {1.0f, 0.0f, 0.0f};
  const size_t i0 = end == 0 ? 0 : n - 1;
  const size_t i1 = end == 0 ? 1 : n - 2;
  if (point) *point = line[i0];
  // The saved angle is relative to the heading out of the wall's end, so the cut line turns with
  // the end segment when the outline changes. An outline of fewer than two points has returned
  // above with +X and `point` unwritten.
  const float h = GetHeadingXZ(line[i0] - line[i1]);
  const float a = -(h + cutAngles[end == 0 ? 0 : 1]);
  return {std::cos(a), 0.0f, std::sin(a)};
}

void RetWall::SetCutAngle(int end, const Point3& direction, bool mark) {
  const std::vector<Point3>& line = outline.outline.points;
  const size_t n = line.size();
  if (n < 2) return;
  const size_t i0 = end == 0 ? 0 : n - 1;
  const size_t i1 = end == 0 ? 1 : n - 2;
  // Stores the turn from the end segment's heading to the wanted one, the value GetCutRayDir adds
  // back.
  cutAngles[end == 0 ? 0 : 1] =
      GetAngleDelta(GetHeadingXZ(line[i0] - line[i1]), GetHeadingXZ(direction));
  if (mark) MarkDirty(kDirtyFull);
}

bool RetWall::BuildCutOutline() {
  // The rectangle comes from the bounds, so UpdateBounds has to run before this.
  std::vector<Point2> rect{{bounds.minX, bounds.minZ},
                           {bounds.maxX, bounds.minZ},
                           {bounds.maxX, bounds.maxZ},
                           {bounds.minX, bounds.maxZ}};
  const bool closed = IsClosed();
  cutPolygon.clear();
  for (const Point3& p : midLine) cutPolygon.push_back({p.x, p.z});
  SimplifyPolyline2D(cutPolygon, closed, nullptr, kCutSimplify, kNoSpan);
  if (reverseCutDir) std::reverse(rect.begin(), rect.end());
  // A closed wall needs no rays: the area is the inside of its centre line, or the whole rectangle
  // when the cut is reversed.
  if (closed) {
    if (reverseCutDir) cutPolygon = rect;
  } else {
    if (cutPolygon.size() < 2) {
      cutPolygon.clear();
      return false;
    }
    const Point2 ps = cutPolygon.front();
    const Point2 pe = cutPolygon.back();
    const Point3 s3 = GetCutRayDir(0, nullptr);
    const Point3 e3 = GetCutRayDir(1, nullptr);
    Point2 dirS{s3.x, s3.z};
    Point2 dirE{e3.x, e3.z};
    // With switchSides the centre line runs backwards while GetCutRayDir reads the outline as
    // drawn, so the start and end rays change places.
    if (switchSides) std::swap(dirS, dirE);
    // Twice the diagonal lets a ray from inside the rectangle reach its border in any direction:
    // 300 by 400 gives 1000.
    const float reach = 2.0f * std::sqrt(Distance2(rect[0], rect[2]));
    std::vector<Point2> line = cutPolygon;
    if (line.size() >= 2 && std::sqrt(Distance2(line[0], line[1])) > 1.1f)
      line[0] = MovedToward(line[0], line[1], 1.0f);
    const size_t last = line.size() - 1;
    if (line.size() >= 2 && std::sqrt(Distance2(line[last], line[last - 1])) > 1.1f)
      line[last] = MovedToward(line[last], line[last - 1], 1.0f);
    bool found = false;
    for (int k = 0; k < kCutTries && !found; ++k) {
      const auto [rs, re] = TryRotations(k);
      const Point2 s = Rotate(dirS, rs);
      const Point2 e = Rotate(dirE, re);
      std::vector<Point2> ring = rect;
      int startAt = InsertRayCrossing(ring, ps, {ps.x + s.x * reach, ps.y + s.y * reach});
      if (startAt < 0) continue;
      const int endAt = InsertRayCrossing(ring, pe, {pe.x + e.x * reach, pe.y + e.y * reach});
      if (endAt < 0) continue;
      // Inserting the second crossing at or before the first pushes the first one up. With the
      // start at index 3 and the end then inserted at 1, the start moves to 4.
      if (endAt <= startAt) ++startAt;
      std::vector<Point2> candidate = line;
      const int m = static_cast<int>(ring.size());
      // Walks the border from the end ray's crossing round to the start ray's, taking in the
      // corners between. Reversing the rectangle makes this walk go the other way and so encloses
      // the other side of the wall.
      for (int i = endAt;; i = (i + 1) % m) {
        candidate.push_back(ring[static_cast<size_t>(i)]);
        if (i == startAt) break;
      }
      if (!IsPolylineSelfIntersecting(candidate, true)) {
        cutPolygon = std::move(candidate);
        found = true;
      }
    }
    // When every try crosses itself or misses the border there is no area, and ComputeCutCells
    // leaves the cells empty.
    if (!found) {
      cutPolygon.clear();
      return false;
    }
  }
  SimplifyPolyline2D(cutPolygon, true, nullptr, kCutSimplify, kNoSpan);
  if (!IsPolygonNegative2D(cutPolygon)) std::reverse(cutPolygon.begin(), cutPolygon.end());
  return true;
}

void RetWall::ComputeCellRect() {
  // Results of an earlier pass go first, so that the later steps do nothing if no cells are found
  // this time.
  cutWeights.clear();
  cutMask.clear();
  cutCells = CellRect{};
  BuildPath(true);
  UpdateBounds();
  const Scene* scene = dynamic_cast<Scene*>(&GetSceneServices());
  const bool flatGround = scene && scene->terrainResIndex == 1;
  const Terrain* terrain = Terrain::Current();
  if (terrain) ComputeCutCells(terrain->Grid(), flatGround);
}

void RetWall::ComputeCutCells(const TerrainGrid& grid, bool flatGround) {
  cutCells = CellRect{};
  // The outline is built before the other tests, so cutPolygon is renewed even when the cut is off
  // or the ground is flat.
  if (!BuildCutOutline() || flatGround || !cutTerrain || bounds.IsEmpty()) return;
  Box2 rect;
  rect.minX = bounds.minX;
  rect.minY = bounds.minZ;
  rect.maxX = bounds.maxX;
  rect.maxY = bounds.maxZ;
  cutCells = grid.WorldRectToCellRect(rect);
}

std::vector<float> RetWall::ComputeCutWeights(const CellRect& cells, float cellX,
                                              float cellZ) const {
  const int32_t w = cells.Width();
  const int32_t h = cells.Depth();
  std::vector<float> weights(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
  if (weights.empty()) return weights;
  std::vector<Point2> centre;
  for (const Point3& p : midLine) centre.push_back({p.x, p.z});
  std::vector<Point2> samples;
  ResamplePolylineEven2D(centre, samples, kCutSampleStep, kMaxCutSamples, true);
  KdTree2 tree;
  tree.Build(samples);
  const float cell = std::max(cellX, cellZ);
  // Within m of the centre line the cut has full weight, then it fades to 0 at cutDist. With
  // distance 240, taper 50 and cells of 6, m is 120 and a cell 180 away gets 0.5. The limits keep
  // two cells for the fade, and this one wins over the two-cell minimum for m when the distance is
  // short.
  float m = std::max(cutDist * cutTaper / 100.0f, 2.0f * cell);
  m = std::min(m, cutDist - 2.0f * cell);
  const float t = 1.0f / std::max(cutDist - m, 1e-3f);
  for (int32_t i = 0; i < h; ++i) {
    for (int32_t j = 0; j < w; ++j) {
      NearestPointQuery<Point2> query;
      query.query = {static_cast<float>(cells.x0 + j) * cellX,
                     static_cast<float>(cells.z0 + i) * cellZ};
      tree.FindNearest(0, query, 0);
      // Without samples each cell counts as far away and gets weight 0.
      const float dist = samples.empty() ? 9999999.0f : std::sqrt(query.bestDistanceSquared);
      weights[static_cast<size_t>(i) * w + j] = 1.0f - std::clamp((dist - m) * t, 0.0f, 1.0f);
    }
  }
  return weights;
}

void RetWall::PrepareGrading(const CellRect& /*work*/) {
  if (const Terrain* terrain = Terrain::Current()) PrepareCut(terrain->Grid());
}

void RetWall::PrepareCut(const TerrainGrid& grid) {
  if (cutCells.IsEmpty() || !cutTerrain) return;
  const int32_t w = cutCells.Width();
  const int32_t h = cutCells.Depth();
  cutWeights = ComputeCutWeights(cutCells, grid.CellSizeX(), grid.CellSizeZ());
  cutMask.assign(cutWeights.size(), 0);
  for (int32_t i = 0; i < h; ++i) {
    for (int32_t j = 0; j < w; ++j) {
      const Point2 p{static_cast<float>(cutCells.x0 + j) * grid.CellSizeX(),
                     static_cast<float>(cutCells.z0 + i) * grid.CellSizeZ()};
      // The weights are alike on both sides of the wall; the mask is what confines the cut to the
      // polygon. It uses the same row by row layout.
      cutMask[static_cast<size_t>(i) * w + j] = IsPointInPolygon2D(cutPolygon, p) ? 1 : 0;
    }
  }
  const int32_t dims[2] = {w, h};
  // Smoothing comes after the mask and changes the weights only, so the polygon's edge stays
  // sharp.
  SmoothHeightGrid(cutWeights.data(), dims, kCutSmoothPasses);
}

void RetWall::ApplyGrading(const CellRect& /*work*/) {
  if (Terrain* terrain = Terrain::Current()) ApplyCut(terrain->Grid());
}

void RetWall::ApplyCut(TerrainGrid& grid) {
  if (cutCells.IsEmpty() || !cutTerrain || cutWeights.empty()) return;
  GradeRequest request;
  request.mode = GradeMode::kCutToValue;
  // The request points into the wall's own lists, which must stay unchanged until the grid call
  // returns.
  request.weights = cutWeights.data();
  request.mask = cutMask.data();
  // With a cut the ground base is 0, so this is also the level of the wall's foot, unless the wall
  // follows the ground and reaches lower.
  request.value = elevation;
  request.rect = cutCells;
  request.width = cutCells.Width();
  request.height = cutCells.Depth();
  grid.ApplyGrading(cutPolygon, {cutPolygon}, request);
}

}  // namespace caldrix
