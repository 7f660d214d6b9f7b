// The height queries and ray picks of the terrain grid.

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/float4.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "outline/polygonclip.h"
#include "terrain/terraingrid.h"

namespace caldrix {

namespace {

// The vertical sampling ray finds heights from 3600 down to -7200.
constexpr float kSampleRayTop = 3600.0f;
constexpr float kSampleRayLength = 10800.0f;
// Triangles grow by this much within their plane, so that rays along shared edges still hit.
constexpr float kTriangleGrow = 0.01f;
// Gives the ray's box some thickness, since a vertical or axis-parallel ray would otherwise have a
// flat one.
constexpr float kRayBoxMargin = 0.01f;

// Truncation toward zero that stays defined far outside the int range (and for NaN), where
// every answer is "outside the grid" anyway.
int32_t TruncateToCell(float v) {
  if (!(v > -1.0e9f)) return -1000000000;
  if (v > 1.0e9f) return 1000000000;
  // Rounds toward zero: 2.9 gives 2, and -0.9 gives 0, not -1.
  return static_cast<int32_t>(v);
}

int32_t RoundToVertex(float v) {
  if (!(v > -1.0e9f)) return -1000000000;
  if (v > 1.0e9f) return 1000000000;
  return static_cast<int32_t>(std::lround(v));
}

// Weights the three normals by 1 - u - v, u and v, so they must come in the corner order of the
// hit triangle. The sum is not normalised again.
Point3 BlendNormals(uint32_t n0, uint32_t n1, uint32_t n2, const Point2& uv) {
  const Point3 a = UnpackDirection(n0);
  const Point3 b = UnpackDirection(n1);
  const Point3 c = UnpackDirection(n2);
  return a + (b - a) * uv.x + (c - a) * uv.y;
}

}  // namespace

// Takes x and z in world units. Outside the valid rectangle, and in cells without a right or lower
// neighbour, the answer is 0 with an upward normal.
float TerrainGrid::GetHeightAt(float x, float z, Point3* normal) const {
  const float gx = x * invCellSizeX_;
  const float gz = z * invCellSizeZ_;
  const int32_t col = TruncateToCell(gx);
  const int32_t row = TruncateToCell(gz);
  if (validRect_.Contains(col, row) && col >= 0 && col < vertsX_ - 1 && row >= 0 &&
      row < vertsZ_ - 1) {
    return SampleHeightInCell(col, row, {gx, gz}, normal);
  }
  if (normal) *normal = {0.0f, 1.0f, 0.0f};
  return 0.0f;
}

// Drops a vertical ray through a point given in grid units. A cell with pieces is tested against
// those alone, not against its plain triangles. If the ray misses, an average stands in with an
// upward normal, so that the caller still gets a height.
float TerrainGrid::SampleHeightInCell(int32_t col, int32_t row, Point2 gridPoint,
                                      Point3* normal) const {
  const Point3 origin{gridPoint.x, kSampleRayTop, gridPoint.y};
  const Point3 down{0.0f, -1.0f, 0.0f};
  Point3 hit;
  if (const CellPieces* pieces = Pieces(Index(col, row))) {
    if (pieces->RayTest(origin, down, kSampleRayLength, nullptr, &hit, normal)) return hit.y;
    float lowest, highest;
    pieces->HeightRange(lowest, highest);
    if (normal) *normal = {0.0f, 1.0f, 0.0f};
    // The middle of the range: pieces between heights 2 and 5 give 3.5.
    return (lowest + highest) * 0.5f;
  }
  if (PickPlainCell(col, row, origin, down, kSampleRayLength, nullptr, hit, normal)) {
    return hit.y;
  }
  const int32_t col1 = std::min(col + 1, vertsX_ - 1);
  const int32_t row1 = std::min(row + 1, vertsZ_ - 1);
  if (normal) *normal = {0.0f, 1.0f, 0.0f};
  return (Height(col, row) + Height(col, row1) + Height(col1, row1) + Height(col1, row)) * 0.25f;
}

// Tests the cell as two triangles that share the diagonal from p00 to p11; a hit in the first ends
// the search. Positions are in grid units, with heights unscaled.
bool TerrainGrid::PickPlainCell(int32_t col, int32_t row, const Point3& origin,
                                const Point3& direction, float length, const Box3* box, Point3& hit,
                                Point3* normal) const {
  // A corner beyond the last row or column takes the height of the cell's own one.
  const int32_t col1 = std::min(col + 1, vertsX_ - 1);
  const int32_t row1 = std::min(row + 1, vertsZ_ - 1);
  const int32_t i00 = Index(col, row), i01 = Index(col, row1);
  const int32_t i11 = Index(col1, row1), i10 = Index(col1, row);
  // Only the heights are clamped at the border; the far corners stay at col + 1 and row + 1, so
  // that the cell keeps its full size.
  const float x0 = static_cast<float>(col), x1 = static_cast<float>(col + 1);
  const float z0 = static_cast<float>(row), z1 = static_cast<float>(row + 1);
  const Point3 p00{x0, heights_[i00], z0}, p01{x0, heights_[i01], z1};
  const Point3 p11{x1, heights_[i11], z1}, p10{x1, heights_[i10], z0};
  Point2 uv;
  if (IntersectRayTriangleInBox(origin, direction, length, box, p00, p01, p11, &hit, &uv,
                                kTriangleGrow)) {
    if (normal) *normal = BlendNormals(normals_[i00], normals_[i01], normals_[i11], uv);
    return true;
  }
  if (IntersectRayTriangleInBox(origin, direction, length, box, p00, p11, p10, &hit, &uv,
                                kTriangleGrow)) {
    if (normal) *normal = BlendNormals(normals_[i00], normals_[i11], normals_[i10], uv);
    return true;
  }
  return false;
}

float TerrainGrid::SampleVertexHeight(float x, float z) const {
  const int32_t col = RoundToVertex(x * invCellSizeX_);
  const int32_t row = RoundToVertex(z * invCellSizeZ_);
  // Border vertices count as outside: with vertsX_ = 65, columns 1 to 63 have a height.
  if (col >= 1 && col < vertsX_ - 1 && row >= 1 && row < vertsZ_ - 1) return Height(col, row);
  return 0.0f;
}

// Widens the rectangle by four cells on each side; the fifth at the end makes x1 and z1 exclusive.
// Grid x from 10.2 to 12.7 gives 6 to 17, which means cells 6 to 16.
CellRect TerrainGrid::WorldRectToCellRect(const Box2& rect) const {
  if (rect.maxX - rect.minX < 1e-5f && rect.maxY - rect.minY < 1e-5f) return CellRect{};
  CellRect cells;
  cells.x0 = std::clamp(TruncateToCell(rect.minX * invCellSizeX_) - 4, 0, vertsX_);
  cells.z0 = std::clamp(TruncateToCell(rect.minY * invCellSizeZ_) - 4, 0, vertsZ_);
  cells.x1 = std::clamp(TruncateToCell(rect.maxX * invCellSizeX_) + 5, 0, vertsX_);
  cells.z1 = std::clamp(TruncateToCell(rect.maxY * invCellSizeZ_) + 5, 0, vertsZ_);
  // If clamping leaves one side empty, both are emptied, so that loops over the result do nothing.
  if (cells.x1 - cells.x0 < 1 || cells.z1 - cells.z0 < 1) {
    cells.x1 = cells.x0;
    cells.z1 = cells.z0;
  }
  return cells;
}

// Reaches at least one cell beyond each side, to take in tiles that border the cells. With 64
// cells per tile, x0 = 64 and x1 = 70 give tiles 0 and 1.
CellRect TerrainGrid::CellRectToTileRange(const CellRect& cells) const {
  if (cells.IsEmpty()) return {0, 0, 0, 0};
  const int32_t tiles = kTerrainTileCells;
  CellRect range;
  range.x0 = std::clamp((cells.x0 - 1) / tiles, 0, std::max(tilesX_ - 1, 0));
  range.z0 = std::clamp((cells.z0 - 1) / tiles, 0, std::max(tilesZ_ - 1, 0));
  range.x1 = std::clamp((cells.x1 + tiles + 1) / tiles, 0, tilesX_);
  range.z1 = std::clamp((cells.z1 + tiles + 1) / tiles, 0, tilesZ_);
  return range;
}

void TerrainGrid::PickGroundPlane(PickRecord& pick, Object* owner, bool flatGround) const {
  const Point3& s = pick.start;
  const Point3& e = pick.end;
  if (e.y == s.y) return;
  // Going from y = 10 to y = -30, the segment meets y = 0 at t = 0.25. The test after this is
  // phrased so that a NaN fails it too.
  const float t = -s.y / (e.y - s.y);
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 hit = s + (e - s) * t;
  // Inside the lot the ground is picked through its tiles.
  const bool outside =
      hit.x < bounds_.minX || hit.x > bounds_.maxX || hit.z < bounds_.minZ || hit.z > bounds_.maxZ;
  if (!flatGround && !outside) return;
  const Point3 offset = s - hit;
  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  pick.AddHit(owner, hit, {0.0f, 1.0f, 0.0f}, distance);
}

// Expects the ray in grid units. Where a cell has pieces they replace its plain triangles, and
// cells without a right or lower neighbour report no hit.
bool TerrainGrid::PickCell(int32_t col, int32_t row, const Point3& origin, const Point3& direction,
                           float length, const Box3& rayBox, Point3& hit, Point3* normal) const {
  if (!(col >= 0 && col < vertsX_ - 1 && row >= 0 && row < vertsZ_ - 1)) return false;
  if (const CellPieces* pieces = Pieces(Index(col, row))) {
    return pieces->RayTest(origin, direction, length, &rayBox, &hit, normal);
  }
  return PickPlainCell(col, row, origin, direction, length, &rayBox, hit, normal);
}

void TerrainGrid::OfferHit(PickRecord& pick, const Point3& gridHit, const Point3& normal,
                           Object* owner) const {
  // The hit goes back to world units before measuring, because grid units would distort the
  // distance by the cell size.
  const Point3 world{gridHit.x * cellSizeX_, gridHit.y, gridHit.z * cellSizeZ_};
  const Point3 offset = pick.start - world;
  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  const bool wantsNormal = (pick.flags & kPickWantsNormal) != 0;
  pick.AddHit(owner, world, wantsNormal ? normal : Point3{0.0f, 0.0f, 0.0f}, distance);
}

// Moves the ray to grid units, clips it to the tile plus a rim of one cell, and tests the cells
// along it. The rims of neighbouring tiles overlap, so the same hit may be offered by more than
// one tile.
void TerrainGrid::PickTile(PickRecord& pick, int32_t col, int32_t row, Object* owner) const {
  if (!IsBuilt() || col < 0 || col >= tilesX_ || row < 0 || row >= tilesZ_) return;
  const Point3 s{pick.start.x * invCellSizeX_, pick.start.y, pick.start.z * invCellSizeZ_};
  const Point3 e{pick.end.x * invCellSizeX_, pick.end.y, pick.end.z * invCellSizeZ_};
  Box3 rayBox;
  rayBox.AddPoint(s);
  rayBox.AddPoint(e);
  rayBox.minX -= kRayBoxMargin, rayBox.minY -= kRayBoxMargin, rayBox.minZ -= kRayBoxMargin;
  rayBox.maxX += kRayBoxMargin, rayBox.maxY += kRayBoxMargin, rayBox.maxZ += kRayBoxMargin;
  Point3 direction = e - s;
  const float length = direction.Normalize();
  if (!(length > 0.0f)) return;

  Point3 hit, normal;
  const int32_t tileX0 = kTerrainTileCells * col, tileZ0 = kTerrainTileCells * row;
  const int32_t sx = TruncateToCell(s.x), sz = TruncateToCell(s.z);
  // A segment that starts and ends in one inner cell of the tile, such as a vertical one, needs
  // only that cell. Cells on the tile's edge take the general walk below.
  if (sx == TruncateToCell(e.x) && sz == TruncateToCell(e.z) && sx >= tileX0 + 1 &&
      sx < tileX0 + kTerrainTileCells - 1 && sz >= tileZ0 + 1 &&
      sz < tileZ0 + kTerrainTileCells - 1) {
    if (PickCell(sx, sz, s, direction, length, rayBox, hit, &normal)) {
      OfferHit(pick, hit, normal, owner);
    }
    return;
  }

  // The tile's cells and one more on every side.
  const float lowX = static_cast<float>(tileX0 - 1), highX = static_cast<float>(tileX0 + 65);
  const float lowZ = static_cast<float>(tileZ0 - 1), highZ = static_cast<float>(tileZ0 + 65);
  // The normals point inward, so the part kept has x between lowX and highX, and z between lowZ
  // and highZ.
  const Plane planes[4] = {{0.0f, 0.0f, -1.0f, highZ},
                           {0.0f, 0.0f, 1.0f, -lowZ},
                           {1.0f, 0.0f, 0.0f, -lowX},
                           {-1.0f, 0.0f, 0.0f, highX}};
  // Only these copies are clipped; the cells are tested with the full ray from s.
  Point3 a = s, b = e;
  bool clipped = false;
  if (!ClipSegmentByPlanes(a, b, planes, 4, clipped)) return;

  // Walk the cells the clipped segment crosses, in order.
  int32_t cx = TruncateToCell(a.x), cz = TruncateToCell(a.z);
  const int32_t ex = TruncateToCell(b.x), ez = TruncateToCell(b.z);
  const int32_t stepX = (ex > cx) - (ex < cx);
  const int32_t stepZ = (ez > cz) - (ez < cz);
  const float spanX = b.x - a.x, spanZ = b.z - a.z;
  // Gives the fraction of the clipped segment at which it first leaves its cell along one axis.
  // From 3.25 with a span of 2, the edge at 4 comes at 0.375, and each further one 0.5 later.
  auto firstCrossing = [](int32_t step, int32_t cell, float from, float span) {
    if (step == 0) return 9999999.0f;
    if (span == 0.0f) return 0.0f;
    const float edge = static_cast<float>(step > 0 ? cell + 1 : cell);
    return (edge - from) / span;
  };
  float tx = firstCrossing(stepX, cx, a.x, spanX);
  float tz = firstCrossing(stepZ, cz, a.z, spanZ);
  const float dx = stepX != 0 ? 1.0f / std::fabs(spanX) : 0.0f;
  const float dz = stepZ != 0 ? 1.0f / std::fabs(spanZ) : 0.0f;
  const int32_t maxCells = std::abs(ex - cx) + std::abs(ez - cz) + 2;
  for (int32_t tested = 0; tested < maxCells; ++tested) {
    if (PickCell(cx, cz, s, direction, length, rayBox, hit, &normal)) {
      OfferHit(pick, hit, normal, owner);
      // The cells come in order along the ray, so the first one hit ends the walk.
      return;
    }
    if (cx == ex && cz == ez) return;
    if (tx <= tz) {
      cx += stepX;
      tx += dx;
    } else {
      cz += stepZ;
      tz += dz;
    }
  }
}

// Tries the ground plane first; with flatGround the tiles are not tested at all. The ends of the
// tile range are exclusive.
void TerrainGrid::PickTiles(PickRecord& pick, const CellRect& tiles, Object* owner,
                            bool flatGround) const {
  PickGroundPlane(pick, owner, flatGround);
  if (flatGround) return;
  for (int32_t row = tiles.z0; row < tiles.z1; ++row) {
    for (int32_t col = tiles.x0; col < tiles.x1; ++col) PickTile(pick, col, row, owner);
  }
}

// The rectangle, in world units, limits only which tiles are tested; the ground plane is tried
// regardless of it.
void TerrainGrid::PickInRect(PickRecord& pick, const Box2& rect, Object* owner,
                             bool flatGround) const {
  PickTiles(pick, CellRectToTileRange(WorldRectToCellRect(rect)), owner, flatGround);
}

}  // namespace caldrix
