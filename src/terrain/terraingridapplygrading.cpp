// Grading inside an outline: the vertices inside take their graded heights, and the cells the
// outline crosses keep a sharp step there, as pieces split by the outline with vertical walls
// between the old and the new surface.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "foundation/math/dpoint3.h"
#include "foundation/polylines/polylinemeasure.h"
#include "outline/bsp2d.h"
#include "terrain/graderequest.h"
#include "terrain/terraingrid.h"

namespace caldrix {

namespace {

// Where a wall's midpoint strays this far from the old surface, the wall is split there.
constexpr double kWallSplitHeight = 0.01;
// In grid units squared, so a wall no longer than a hundredth of a cell is not split further. This
// ends the recursion in BuildGradingWall: a segment one cell long is halved at most seven times,
// down to 1/128.
constexpr double kWallMinLengthSquared = 1e-4;
// Walls overlap the upper surface by this much and reach below the lower one by the other.
constexpr float kWallOverlapAbove = 0.1f;
constexpr float kWallReachBelow = 0.5f;

// The outline pieces that cross each cell, as pairs of points (grid units), per element of
// the rectangle.
struct EdgeCells {
  std::vector<uint8_t> flags;
  std::unordered_map<int32_t, std::vector<Point2>> segments;
};

void CollectEdgeSegments(const std::vector<Point2>& piece, const GradeRequest& request,
                         EdgeCells& edges) {
  const CellRect& r = request.rect;
  for (size_t k = 0; k + 1 < piece.size(); ++k) {
    const Point2 p = piece[k];
    const Point2 d{piece[k + 1].x - p.x, piece[k + 1].y - p.y};
    int32_t cx = static_cast<int32_t>(p.x), cz = static_cast<int32_t>(p.y);
    const int32_t ex = static_cast<int32_t>(piece[k + 1].x);
    const int32_t ez = static_cast<int32_t>(piece[k + 1].y);
    const int32_t sx = (ex > cx) - (ex < cx), sz = (ez > cz) - (ez < cz);
    const float boundaryX = static_cast<float>(d.x > 0.0f ? cx + 1 : cx);
    const float boundaryZ = static_cast<float>(d.y > 0.0f ? cz + 1 : cz);
    // An axis the edge hardly moves along gets a huge value, which avoids dividing by nearly zero
    // and lets the other axis step first.
    float tMaxX = std::fabs(d.x) > 1e-5f ? (boundaryX - p.x) / d.x : 9999999.0f;
    float tMaxZ = std::fabs(d.y) > 1e-5f ? (boundaryZ - p.y) / d.y : 9999999.0f;
    const float tDeltaX = sx != 0 ? 1.0f / std::fabs(d.x) : 0.0f;
    const float tDeltaZ = sz != 0 ? 1.0f / std::fabs(d.y) : 0.0f;
    float t = 0.0f;
    // The walk needs one cell plus one per column or row changed. The cap, with one to spare, ends
    // it even if rounding steers it past the end cell.
    const int32_t maxCells = std::abs(ex - cx) + std::abs(ez - cz) + 2;
    for (int32_t visited = 0; visited < maxCells; ++visited) {
      if (r.Contains(cx, cz)) {
        const int32_t element = (cx - r.x0) + (cz - r.z0) * request.width;
        bool counts = request.weights == nullptr;
        if (!counts) {
          // In the last column or row of the rectangle the neighbour falls back to the cell
          // itself, so that no weight outside the array is read.
          const int32_t right = cx < r.x1 - 1 ? 1 : 0;
          const int32_t below = cz < r.z1 - 1 ? request.width : 0;
          for (const int32_t e :
               {element, element + right, element + below, element + right + below}) {
            if (request.weights[e] > 1e-5f) counts = true;
          }
        }
        const float tEnd = std::min({tMaxX, tMaxZ, 1.0f});
        // Skips empty stretches, such as the cell touched when an edge runs exactly through a grid
        // corner: x steps first there, and z follows at the same t.
        if (counts && std::fabs(t - tEnd) >= 1e-5f) {
          edges.flags[element] = 1;
          std::vector<Point2>& list = edges.segments[element];
          list.push_back({p.x + d.x * t, p.y + d.y * t});
          list.push_back({p.x + d.x * tEnd, p.y + d.y * tEnd});
        }
      }
      if (cx == ex && cz == ez) break;
      if (tMaxX <= tMaxZ) {
        t = tMaxX;
        tMaxX += tDeltaX;
        cx += sx;
      } else {
        t = tMaxZ;
        tMaxZ += tDeltaZ;
        cz += sz;
      }
    }
  }
}

}  // namespace

float TerrainGrid::SurfaceHeightInCell(int32_t col, int32_t row, float x, float z) const {
  if (col < 0 || row < 0 || col >= vertsX_ - 1 || row >= vertsZ_ - 1) return 0.0f;
  return SampleHeightInCell(col, row, {x, z});
}

// Both ends must lie on the old surface, with x and z in grid units. The wall is halved until its
// straight edge follows that surface; then GradeHeight gives the new height at each end and one
// quad spans old and new.
void TerrainGrid::BuildGradingWall(int32_t col, int32_t row, const DPoint3& a, const DPoint3& b,
                                   std::vector<std::vector<Point3>>& walls,
                                   const GradeRequest& request) const {
  DPoint3 m{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
  const double sample =
      SurfaceHeightInCell(col, row, static_cast<float>(m.x), static_cast<float>(m.z));
  const double dx = b.x - a.x, dz = b.z - a.z;
  if (std::fabs(m.y - sample) >= kWallSplitHeight && dx * dx + dz * dz > kWallMinLengthSquared) {
    // Both halves share the moved midpoint, so they meet without a gap. With m.y at 2.00 and the
    // surface at 2.03, the wall bends here to 2.03.
    m.y = sample;
    BuildGradingWall(col, row, a, m, walls, request);
    BuildGradingWall(col, row, m, b, walls, request);
    return;
  }
  const Point3 fa{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)};
  const Point3 fb{static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z)};
  const float newA = GradeHeight(col, row, fa, request, false);
  const float newB = GradeHeight(col, row, fb, request, false);
  std::vector<Point3> quad = {fa, fb, {fb.x, newB, fb.z}, {fa.x, newA, fa.z}};
  // The end at a decides the direction for both ends. Cutting from 5 to 3 gives a quad from 5.1
  // down to 2.5; raising from 5 to 6 gives one from 4.5 up to 6.1.
  const bool cut = newA <= fa.y;
  const float oldShift = cut ? kWallOverlapAbove : -kWallReachBelow;
  const float newShift = cut ? -kWallReachBelow : kWallOverlapAbove;
  quad[0].y += oldShift;
  quad[1].y += oldShift;
  quad[2].y += newShift;
  quad[3].y += newShift;
  walls.push_back(std::move(quad));
}

// Takes the outline and the loops in world units, the outer loop first. Crossed cells must be
// finished before any vertex changes, because their walls, default pieces and split points all
// start from the old heights.
void TerrainGrid::ApplyGrading(const std::vector<Point2>& outline,
                               const std::vector<std::vector<Point2>>& loops,
                               const GradeRequest& request) {
  const CellRect& r = request.rect;
  // The request's arrays are indexed by its own width, so a mismatch with the rectangle leaves the
  // grid untouched.
  if (r.IsEmpty() || !IsBuilt() || request.width != r.Width() || request.height != r.Depth()) {
    return;
  }
  EdgeCells edges;
  edges.flags.assign(static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Depth()), 0);

  // The outline's edges, clipped to the grid's extent, mark the cells they cross.
  {
    const double lastX = vertsX_ - 1, lastZ = vertsZ_ - 1;
    std::vector<DPoint2> extentOutline = {{0, 0}, {0, lastZ}, {lastX, lastZ}, {lastX, 0}};
    Bsp2D extent;
    extent.SetTolerance(1e-5);
    extent.Build(extentOutline, -3600.0, 3600.0, false, 0.0f);
    for (size_t i = 0; i < loops.size(); ++i) {
      std::vector<Point2> loop = loops[i];
      if (loop.empty()) continue;
      // The outer loop runs one way and the holes the other, so that all walls face alike.
      if (IsPolygonNegative2D(loop) != (i == 0)) std::reverse(loop.begin(), loop.end());
      // Repeating the first point makes the closing edge an ordinary one for the clipping and the
      // walk.
      loop.push_back(loop.front());
      for (Point2& p : loop) p = {p.x * invCellSizeX_, p.y * invCellSizeZ_};
      std::vector<std::vector<Point2>> pieces;
      extent.ClipPolyline(loop, pieces);
      for (const std::vector<Point2>& piece : pieces) CollectEdgeSegments(piece, request, edges);
    }
  }

  std::vector<Point2> polygon = outline;
  for (Point2& p : polygon) p = {p.x * invCellSizeX_, p.y * invCellSizeZ_};
  std::vector<DPoint2> bspOutline(polygon.size());
  for (size_t i = 0; i < polygon.size(); ++i) bspOutline[i] = {polygon[i].x, polygon[i].y};
  Bsp2D inside;
  inside.SetTolerance(0.001);
  inside.Build(bspOutline, -3600.0, 3600.0, false, 0.0f);

  // First pass: the crossed cells, from the heights before grading.
  std::vector<Point3*> insidePoints;
  std::vector<std::vector<Point3>> walls;
  for (int32_t row = r.z0; row < r.z1; ++row) {
    for (int32_t col = r.x0; col < r.x1; ++col) {
      const int32_t element = (col - r.x0) + (row - r.z0) * request.width;
      if (!edges.flags[element]) continue;
      walls.clear();
      const std::vector<Point2>& segments = edges.segments[element];
      for (size_t k = 0; k + 1 < segments.size(); k += 2) {
        const Point2 a = segments[k], b = segments[k + 1];
        if (std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f) continue;
        const DPoint3 wa{a.x, SurfaceHeightInCell(col, row, a.x, a.y), a.y};
        const DPoint3 wb{b.x, SurfaceHeightInCell(col, row, b.x, b.y), b.y};
        BuildGradingWall(col, row, wa, wb, walls, request);
      }
      const int32_t index = Index(col, row);
      if (!pieces_[index]) CreateDefaultCellPieces(col, row);
      if (!pieces_[index]) continue;  // the last column or row: its walls are dropped
      CellPieces copy = *pieces_[index];
      copy.SplitByOutline(inside, insidePoints);
      // Only the points inside move; the outer pieces keep their heights, which opens the step
      // that the walls close.
      for (Point3* p : insidePoints) p->y = GradeHeight(col, row, *p, request, false);
      if (!walls.empty()) {
        // Set before the walls go in, so it names the first of them: after 6 split pieces it
        // becomes 6. An index that is already set is kept.
        if (copy.wallIndex < 0) copy.wallIndex = static_cast<int>(copy.polygons.size());
        copy.polygons.insert(copy.polygons.end(), walls.begin(), walls.end());
      }
      *pieces_[index] = std::move(copy);
    }
  }

  // Second pass: the vertices inside take their graded heights; the pieces of cells the
  // outline does not cross follow them.
  for (int32_t row = r.z0; row < r.z1; ++row) {
    for (int32_t col = r.x0; col < r.x1; ++col) {
      const int32_t element = (col - r.x0) + (row - r.z0) * request.width;
      // A vertex is graded if the mask marks it or if it lies in the outline, tested in grid
      // units, where vertices sit at whole numbers.
      const bool graded =
          (request.mask && request.mask[element] != 0) ||
          IsPointInPolygon2D(polygon, {static_cast<float>(col), static_cast<float>(row)});
      if (!graded) continue;
      const int32_t index = Index(col, row);
      heights_[index] =
          GradeHeight(col, row, {static_cast<float>(col), heights_[index], static_cast<float>(row)},
                      request, true);
      CellPieces* pieces = pieces_[index].get();
      // Crossed cells were graded in the first pass. A second turn would apply the change twice,
      // so that an offset of 2 raised their inner points by 4.
      if (edges.flags[element] || !pieces) continue;
      for (std::vector<Point3>& piece : pieces->polygons) {
        for (Point3& p : piece) p.y = GradeHeight(col, row, p, request, false);
      }
    }
  }
}

}  // namespace caldrix
