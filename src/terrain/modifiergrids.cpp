/*
 * Converts outlines, triangle meshes and polyline pairs into grids, and repairs or smooths grids
 * in place. BuildLoftGrid produces vertices in grid units and index triples, the form
 * RasterizeMeshHeights takes; that clips each triangle, finds its crossings row by row and fills
 * the spans between them. SmoothHeightGrid treats kUnsetGridValue as an ordinary height, so
 * FillUnsetCells has to come first where a grid has gaps. All working storage is local, and
 * callers own the grids.
 */
#include "terrain/modifiergrids.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry/polygonbandgrid.h"
#include "foundation/math/plane.h"
#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "mesh/meshattributes.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// Tests the sizes before converting them, since a negative one would become a huge size_t. The
// product is formed in size_t so that it cannot overflow int32_t.
size_t ElementCount(const int32_t dims[2]) {
  if (dims[0] <= 0 || dims[1] <= 0) return 0;
  return static_cast<size_t>(dims[0]) * static_cast<size_t>(dims[1]);
}

// 1 2 1 weights: 1 for the corners, 2 for the edges, 4 for the centre.
constexpr float kBinomial[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};

}  // namespace

float SampleGridBilinear(int32_t a, int32_t b, float u, float v, const float* grid, int32_t width,
                         int32_t height) {
  // Cell (a, b) itself must lie in the grid, as only its right and lower neighbours are limited.
  // In the last column both ends are the same element, so the value is constant across it.
  const int32_t right = a < width - 1 ? a + 1 : a;
  const int32_t below = b < height - 1 ? b + 1 : b;
  const float g00 = grid[a + b * width], g10 = grid[right + b * width];
  const float g01 = grid[a + below * width], g11 = grid[right + below * width];
  const float fx = u - static_cast<float>(a), fz = v - static_cast<float>(b);
  // With a = 2, u = 2.25 and the heights 10 and 14, fx is 0.25 and the result 11. fx and fz are
  // not clamped, so a point outside the cell extrapolates.
  const float top = g00 + (g10 - g00) * fx;
  const float bottom = g01 + (g11 - g01) * fx;
  return top + (bottom - top) * fz;
}

std::vector<std::vector<Point2>> OutlineLoopsXZ(const Polyline& outline) {
  std::vector<std::vector<Point3>> curves;
  outline.SplitByCurve(curves);
  std::vector<std::vector<Point2>> loops;
  for (const std::vector<Point3>& curve : curves) {
    if (curve.empty()) continue;
    loops.emplace_back();
    CopyPointsXZ(curve, loops.back());
  }
  if (loops.empty() && !outline.points.empty()) {
    loops.emplace_back();
    CopyPointsXZ(outline.points, loops.back());
  }
  return loops;
}

std::vector<uint8_t> RasterizeOutlineMask(const CellRect& rect, const std::vector<Point2>& outline,
                                          float cellSizeX, float cellSizeZ) {
  if (rect.IsEmpty()) return {};
  const int32_t w = rect.Width(), h = rect.Depth();
  std::vector<uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // Built once before the loops, then queried for every vertex of the rectangle.
  PolygonBandGrid inside;
  inside.Build(outline);
  for (int32_t i = 0; i < h; ++i) {
    const float z = static_cast<float>(rect.z0 + i) * cellSizeZ;
    for (int32_t j = 0; j < w; ++j) {
      // Samples at the vertex itself, without the half-element shift of the height raster. With x0
      // = 10 and a cell size of 2, column 3 is tested at x = 26.
      const float x = static_cast<float>(rect.x0 + j) * cellSizeX;
      mask[static_cast<size_t>(i) * w + j] = inside.Contains({x, z}) ? 1 : 0;
    }
  }
  return mask;
}

void SmoothHeightGrid(float* grid, const int32_t dims[2], int32_t passes) {
  const int32_t w = dims[0], h = dims[1];
  if (w < 2 || h < 2 || passes <= 0) return;
  // Results go to a second grid, so all means of a pass come from the heights before it. Writing
  // in place would mix in neighbours already smoothed and drag the result along the scan
  // direction.
  std::vector<float> work(ElementCount(dims));
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (int32_t z = 0; z < h; ++z) {
      for (int32_t x = 0; x < w; ++x) {
        float sum = 0.0f;
        for (int32_t dz = -1; dz <= 1; ++dz) {
          // Clamping keeps the weight total at 16 on the border too, so a flat grid stays flat. In
          // a corner the element itself counts 9, its two edge neighbours 3 each and the diagonal
          // one 1.
          const int32_t zz = std::clamp(z + dz, 0, h - 1);
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t xx = std::clamp(x + dx, 0, w - 1);
            sum += kBinomial[dz + 1][dx + 1] * grid[zz * w + xx];
          }
        }
        work[z * w + x] = sum / 16.0f;
      }
    }
    std::copy(work.begin(), work.end(), grid);
  }
}

void FillUnsetCells(float* grid, const int32_t dims[2]) {
  const int32_t w = dims[0], h = dims[1];
  const size_t count = ElementCount(dims);
  if (count == 0) return;
  std::vector<float> work(count);
  // Four passes close a gap up to 8 elements wide when both sides are set; a gap of 9 keeps an
  // unset line in the middle.
  for (int pass = 0; pass < 4; ++pass) {
    for (int32_t z = 0; z < h; ++z) {
      for (int32_t x = 0; x < w; ++x) {
        const float value = grid[z * w + x];
        // The comparison is exact, so gaps must be marked with this very constant. Set elements
        // are copied through and keep their value in all passes.
        if (value != kUnsetGridValue) {
          work[z * w + x] = value;
          continue;
        }
        float sum = 0.0f, weight = 0.0f;
        for (int32_t dz = -1; dz <= 1; ++dz) {
          const int32_t zz = std::clamp(z + dz, 0, h - 1);
          for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dz == 0) continue;
            const int32_t xx = std::clamp(x + dx, 0, w - 1);
            const float neighbour = grid[zz * w + xx];
            if (neighbour == kUnsetGridValue) continue;
            const float k = kBinomial[dz + 1][dx + 1];
            sum += k * neighbour;
            weight += k;
          }
        }
        // Dividing by the weights found, not by 16, keeps missing neighbours from pulling the mean
        // down. An edge neighbour of 10 and a corner one of 16 give (2 * 10 + 16) / 3 = 12.
        work[z * w + x] = weight > 0.0f ? sum / weight : kUnsetGridValue;
      }
    }
    std::copy(work.begin(), work.end(), grid);
  }
}

namespace {

// Writes the span of row j between two edge points (x, y), ordered by x.
void FillHeightSpan(float* raster, int32_t w, int32_t j, Point2 a, Point2 b) {
  if (a.x > b.x) std::swap(a, b);
  float extent = b.x - a.x;
  // Avoids dividing by almost zero. So narrow a span can hold hardly more than one pixel centre,
  // which then gets about the height of a.
  if (extent < 1e-5f) extent = 1.0f;
  // Picks the columns whose centres lie between the ends, both included. For a.x = 1.2 and b.x =
  // 4.5 these are 1 to 4, with centres 1.5 to 4.5.
  const int32_t first = std::max(static_cast<int32_t>(std::ceil(a.x - 0.5f)), 0);
  const int32_t last = std::min(static_cast<int32_t>(std::floor(b.x - 0.5f)), w - 1);
  for (int32_t i = first; i <= last; ++i) {
    const float t = (static_cast<float>(i) + 0.5f - a.x) / extent;
    raster[j * w + i] = a.y + (b.y - a.y) * t;
  }
}

// Scan-converts a convex polygon: each row's centre line meets the edges that span it
// half-open from their low to their high end; the outermost two crossings bound the span.
void RasterizePolygonHeights(float* raster, int32_t w, int32_t h, const Point3* points, int count) {
  float zMin = points[0].z, zMax = points[0].z;
  for (int k = 1; k < count; ++k) {
    zMin = std::min(zMin, points[k].z);
    zMax = std::max(zMax, points[k].z);
  }
  const int32_t firstRow = std::max(static_cast<int32_t>(std::ceil(zMin - 0.5f)), 0);
  // May take in one row too many: zMax = 2.6 gives row 3, whose centre 3.5 meets no edge, so
  // nothing is written there.
  const int32_t lastRow = std::min(static_cast<int32_t>(std::floor(zMax + 0.5f)), h - 1);
  for (int32_t j = firstRow; j <= lastRow; ++j) {
    const float centre = static_cast<float>(j) + 0.5f;
    bool any = false;
    Point2 left{}, right{};  // (x, height)
    for (int k = 0; k < count; ++k) {
      Point3 p = points[k], q = points[(k + 1) % count];
      // Ordering the ends by z makes the test below independent of the winding. A corner exactly
      // on the centre line belongs to the edge that starts there, not to one that ends there, and
      // a level edge never qualifies.
      if (p.z > q.z) std::swap(p, q);
      if (!(centre >= p.z && centre < q.z)) continue;
      float extent = q.z - p.z;
      if (extent < 1e-5f) extent = 1.0f;
      const float t = (centre - p.z) / extent;
      const Point2 crossing{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      if (!any || crossing.x < left.x) left = crossing;
      if (!any || crossing.x > right.x) right = crossing;
      any = true;
    }
    if (any) FillHeightSpan(raster, w, j, left, right);
  }
}

}  // namespace

void RasterizeMeshHeights(float* raster, const int32_t dims[2], const std::vector<Point3>& vertices,
                          const std::vector<uint32_t>& indices) {
  const int32_t w = dims[0], h = dims[1];
  if (w <= 0 || h <= 0) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The bounds z <= h, z >= 0, x >= 0 and x <= w. Height is not clipped.
  const Plane sides[4] = {{0, 0, -1, fh}, {0, 0, 1, 0}, {1, 0, 0, 0}, {-1, 0, 0, fw}};
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    // A triple with an index beyond the vertices is skipped and the rest of the mesh still drawn.
    // Up to two left-over indices at the end are ignored by the loop condition.
    if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() ||
        indices[t + 2] >= vertices.size()) {
      continue;
    }
    // A triangle gains at most one point per clipping plane.
    Point3 polygon[2][8] = {
        {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]}};
    int count = 3, from = 0;
    for (const Plane& side : sides) {
      // The two buffers swap roles after each plane, so from names the latest result even when the
      // loop breaks. Fewer than three points means that nothing of the triangle is left inside.
      count = ClipPolygonByPlane(polygon[from], count, polygon[1 - from], side);
      from = 1 - from;
      if (count < 3) break;
    }
    if (count >= 3) RasterizePolygonHeights(raster, w, h, polygon[from], count);
  }
}

namespace {

// length / step as a count clamped to [low, high]; a step of 0 or less, or NaN, gives the
// bound the quotient runs to.
int32_t StepCount(float length, float step, int32_t low, int32_t high) {
  const float n = length / step;
  // Written as a negation so that NaN, as from 0 / 0, also gives low. Both bounds are tested
  // before the cast, because converting a float outside the int32_t range is undefined.
  if (!(n >= static_cast<float>(low))) return low;
  if (n >= static_cast<float>(high)) return high;
  return static_cast<int32_t>(n);
}

}  // namespace

void BuildLoftGrid(const std::vector<Point3>& a, const std::vector<Point3>& b,
                   std::vector<Point3>& vertices, std::vector<uint32_t>& indices,
                   const Point3& origin, float lengthA, float lengthB, float alongLength,
                   float acrossLength, float step, float invCellSizeX, float invCellSizeZ) {
  // The lower bound of 2 keeps across - 1 and along - 1, which are divisors below, at 1 or more.
  const int32_t across = StepCount(acrossLength, step, 2, 20);
  const int32_t along = StepCount(alongLength, step, 2, 200);
  vertices.resize(static_cast<size_t>(along) * static_cast<size_t>(across));
  // Six indices per cell: 3 points across and 4 rows give 12 vertices, 6 cells and 36 indices. The
  // array is sized first because BuildGridIndices writes through a bare pointer.
  indices.resize(6 * static_cast<size_t>(along - 1) * static_cast<size_t>(across - 1));
  BuildGridIndices(indices.data(), across, along);

  // Each polyline has its own cursor and distance, carried from row to row while the distances
  // asked for grow.
  int cursorA = 0, cursorB = 0;
  float cursorDistanceA = 0.0f, cursorDistanceB = 0.0f;
  auto store = [&](Point3& out, const Point3& p) {
    out = {p.x * invCellSizeX - origin.x, p.y - origin.y, p.z * invCellSizeZ - origin.z};
  };
  for (int32_t i = 0; i < along; ++i) {
    // The same fraction is used on both lines, so they may differ in length. With lengths 10 and
    // 20 and 5 rows, row 2 joins the points at 5 and 10.
    const float t = static_cast<float>(i) / static_cast<float>(along - 1);
    Point3 pa, pb;
    GetPolylinePointAtDistance(a, t * lengthA, pa, cursorA, cursorDistanceA, false);
    GetPolylinePointAtDistance(b, t * lengthB, pb, cursorB, cursorDistanceB, false);
    Point3 direction = pb - pa;
    const float span = direction.Normalize();
    Point3* row = &vertices[static_cast<size_t>(i) * across];
    for (int32_t k = 0; k < across - 1; ++k) {
      const float offset = span * static_cast<float>(k) / static_cast<float>(across - 1);
      // Where the two lines meet there is no direction to follow, so the row collapses onto pa.
      store(row[k], span > 0.0f ? pa + direction * offset : pa);
    }
    // The last point is stored from pb itself, so the mesh edge lies on the polyline without
    // rounding from the offsets. With a span of 9 and 4 points, the loop covers the offsets 0, 3
    // and 6.
    store(row[across - 1], pb);
  }
}

}  // namespace caldrix
