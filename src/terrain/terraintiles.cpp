#include "terrain/terraintiles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/angles.h"
#include "terrain/cellpieces.h"
#include "terrain/terraingrid.h"

namespace caldrix {

namespace {

constexpr int32_t kSide = kTerrainTileCells;  // cells per tile side

uint32_t Vertex(int32_t x, int32_t z) { return static_cast<uint32_t>(z * kTileVertsPerSide + x); }

struct TileVertexXZ {
  int32_t x;
  int32_t z;
};

// Appends a triangle wound like the interior's (clockwise seen from above in x, z).
void AddTriangle(std::vector<uint32_t>& list, TileVertexXZ a, TileVertexXZ b, TileVertexXZ c) {
  const int64_t cross =
      static_cast<int64_t>(b.x - a.x) * (c.z - a.z) - static_cast<int64_t>(b.z - a.z) * (c.x - a.x);
  if (cross > 0) std::swap(b, c);
  list.push_back(Vertex(a.x, a.z));
  list.push_back(Vertex(b.x, b.z));
  list.push_back(Vertex(c.x, c.z));
}

// Blocks of s × s cells, two triangles each, diagonals in a checkerboard; blocks inside the
// stitched border strips are left to the edges.
void AddInterior(std::vector<uint32_t>& list, int32_t s, int32_t flags) {
  for (int32_t z = 0; z < kSide; z += s) {
    for (int32_t x = 0; x < kSide; x += s) {
      if ((flags & kStitchLowX) && x < s) continue;
      if ((flags & kStitchHighX) && x >= kSide - s) continue;
      if ((flags & kStitchLowZ) && z < s) continue;
      if ((flags & kStitchHighZ) && z >= kSide - s) continue;
      const TileVertexXZ a{x, z + s};
      const TileVertexXZ b{x + s, z + s};
      const TileVertexXZ c{x + s, z};
      const TileVertexXZ d{x, z};
      if (((x / s + z / s) & 1) == 0) {
        AddTriangle(list, a, b, d);
        AddTriangle(list, b, c, d);
      } else {
        AddTriangle(list, a, b, c);
        AddTriangle(list, c, d, a);
      }
    }
  }
}

// One stitched edge: full-resolution vertices e(t) along it, the level's vertices i(t) on the
// line s cells inside, fans between them and, where the neighbouring edge is not stitched,
// the triangle that closes the corner square.
void AddStitchedEdge(std::vector<uint32_t>& list, int32_t s, int32_t edge, int32_t flags) {
  auto e = [edge](int32_t t) -> TileVertexXZ {
    switch (edge) {
      case kStitchHighZ:
        return {t, kSide};
      case kStitchLowZ:
        return {t, 0};
      case kStitchLowX:
        return {0, t};
      default:
        return {kSide, t};
    }
  };
  auto in = [edge, s](int32_t t) -> TileVertexXZ {
    switch (edge) {
      case kStitchHighZ:
        return {t, kSide - s};
      case kStitchLowZ:
        return {t, s};
      case kStitchLowX:
        return {s, t};
      default:
        return {kSide - s, t};
    }
  };
  const int32_t half = s / 2;
  for (int32_t u = s; u <= kSide - s; u += s) {
    for (int32_t t = u - half; t < u + half; ++t) AddTriangle(list, in(u), e(t), e(t + 1));
    if (u < kSide - s) AddTriangle(list, in(u), e(u + half), in(u + s));
  }
  for (int32_t t = 0; t < half; ++t) AddTriangle(list, in(s), e(t), e(t + 1));
  for (int32_t t = kSide - half; t < kSide; ++t) AddTriangle(list, in(kSide - s), e(t), e(t + 1));
  // The edges along x meet the x edges at their ends, and the other way round.
  const bool alongX = edge == kStitchHighZ || edge == kStitchLowZ;
  const int32_t lowNeighbour = alongX ? kStitchLowX : kStitchLowZ;
  const int32_t highNeighbour = alongX ? kStitchHighX : kStitchHighZ;
  if (!(flags & lowNeighbour)) AddTriangle(list, e(0), in(s), in(0));
  if (!(flags & highNeighbour)) AddTriangle(list, e(kSide), in(kSide - s), in(kSide));
}

}  // namespace

std::vector<uint32_t> BuildTileIndexList(int32_t level, int32_t stitchFlags) {
  std::vector<uint32_t> list;
  level = std::clamp(level, 0, kTileLevels - 1);
  const int32_t s = 1 << level;
  // Level 0 is full resolution everywhere: its cells split as the checkerboard does.
  const int32_t flags = level == 0 ? 0 : (stitchFlags & 15);
  list.reserve(static_cast<size_t>(kSide / s) * (kSide / s) * 6 + 4 * 6 * (kSide + 2));
  AddInterior(list, s, flags);
  for (int32_t edge : {kStitchHighZ, kStitchLowZ, kStitchLowX, kStitchHighX})
    if (flags & edge) AddStitchedEdge(list, s, edge, flags);
  return list;
}

int32_t TileLevelFor(float heightRange, float smallestNormalY) {
  struct Threshold {
    float range;
    float cosine;
  };
  // The cosines are made once; local statics are initialised thread-safely.
  static const std::array<Threshold, 4> kThresholds = {{
      {2.0f, std::cos(6.0f * kPiF / 180.0f)},
      {4.0f, std::cos(12.0f * kPiF / 180.0f)},
      {8.0f, std::cos(18.0f * kPiF / 180.0f)},
      {16.0f, std::cos(24.0f * kPiF / 180.0f)},
  }};
  for (size_t i = 0; i < kThresholds.size(); ++i)
    if (heightRange < kThresholds[i].range && smallestNormalY > kThresholds[i].cosine)
      return static_cast<int32_t>(kTileLevels - 1 - i);
  return 0;
}

int32_t TileStitchFlags(const std::vector<uint8_t>& drawLevels, int32_t tilesX, int32_t tilesZ,
                        int32_t col, int32_t row) {
  auto level = [&](int32_t c, int32_t r) {
    c = std::clamp(c, 0, tilesX - 1);
    r = std::clamp(r, 0, tilesZ - 1);
    return static_cast<int32_t>(drawLevels[static_cast<size_t>(r * tilesX + c)]);
  };
  const int32_t own = level(col, row);
  auto differs = [&](int32_t c, int32_t r) {
    const int32_t other = level(c, r);
    return other != kTileHidden && other != own;
  };
  int32_t flags = 0;
  if (differs(col - 1, row)) flags |= kStitchLowX;
  if (differs(col + 1, row)) flags |= kStitchHighX;
  if (differs(col, row + 1)) flags |= kStitchHighZ;
  if (differs(col, row - 1)) flags |= kStitchLowZ;
  return flags;
}

namespace {

// The tile's own grid vertices first (so the full list's indices stay valid), then the points
// of its cells' pieces, each polygon fanned; the plain triangles of those cells are left out.
void BuildPiecesArrays(const TerrainGrid& grid, int32_t col0, int32_t row0,
                       const std::vector<uint32_t>& fullList, TileArrays& out) {
  out.level = 0;
  out.pieces = true;
  const float originX = static_cast<float>(col0) * grid.CellSizeX();
  const float originZ = static_cast<float>(row0) * grid.CellSizeZ();
  out.pieceXZ.reserve(kTileVertexCount * 2);
  out.heights.reserve(kTileVertexCount);
  for (int32_t z = 0; z < kTileVertsPerSide; ++z) {
    for (int32_t x = 0; x < kTileVertsPerSide; ++x) {
      const int32_t index = grid.Index(col0 + x, row0 + z);
      out.pieceXZ.push_back(static_cast<float>(x) * grid.CellSizeX());
      out.pieceXZ.push_back(static_cast<float>(z) * grid.CellSizeZ());
      out.heights.push_back({grid.Heights()[index], grid.Normals()[index]});
    }
  }
  out.pieceIndices.reserve(fullList.size());
  for (int32_t z = 0; z < kSide; ++z) {
    for (int32_t x = 0; x < kSide; ++x) {
      const size_t cell = static_cast<size_t>(z * kSide + x);
      const CellPieces* pieces = grid.Pieces(grid.Index(col0 + x, row0 + z));
      if (!pieces) {
        out.pieceIndices.insert(out.pieceIndices.end(), fullList.begin() + cell * 6,
                                fullList.begin() + cell * 6 + 6);
        continue;
      }
      const int32_t col = col0 + x;
      const int32_t row = row0 + z;
      const Point3 n00 = UnpackDirection(grid.Normals()[grid.Index(col, row)]);
      const Point3 n10 = UnpackDirection(grid.Normals()[grid.Index(col + 1, row)]);
      const Point3 n01 = UnpackDirection(grid.Normals()[grid.Index(col, row + 1)]);
      const Point3 n11 = UnpackDirection(grid.Normals()[grid.Index(col + 1, row + 1)]);
      const uint32_t down = PackDirection({0.0f, -1.0f, 0.0f});
      for (size_t p = 0; p < pieces->polygons.size(); ++p) {
        const std::vector<Point3>& polygon = pieces->polygons[p];
        const bool wall = pieces->wallIndex >= 0 && static_cast<int>(p) >= pieces->wallIndex;
        const uint32_t first = static_cast<uint32_t>(out.heights.size());
        for (const Point3& point : polygon) {
          uint32_t packed = down;
          if (!wall) {
            const float fx = point.x - static_cast<float>(col);
            const float fz = point.z - static_cast<float>(row);
            Point3 n = n00 * ((1 - fx) * (1 - fz)) + n10 * (fx * (1 - fz)) + n01 * ((1 - fx) * fz) +
                       n11 * (fx * fz);
            n.Normalize();
            packed = PackDirection(n);
          }
          out.pieceXZ.push_back(point.x * grid.CellSizeX() - originX);
          out.pieceXZ.push_back(point.z * grid.CellSizeZ() - originZ);
          out.heights.push_back({point.y, packed});
        }
        for (size_t k = 2; k < polygon.size(); ++k) {
          out.pieceIndices.push_back(first);
          out.pieceIndices.push_back(first + static_cast<uint32_t>(k - 1));
          out.pieceIndices.push_back(first + static_cast<uint32_t>(k));
        }
      }
    }
  }
  if (out.pieceIndices.size() <= 2) {
    out.pieceIndices.clear();
    out.pieceXZ.clear();
    out.heights.clear();
  }
}

}  // namespace

TileArrays BuildTileArrays(const TerrainGrid& grid, int32_t col, int32_t row, bool flat,
                           const std::vector<uint32_t>& fullList) {
  TileArrays out;
  const float originX = static_cast<float>(col) * grid.TileSizeX();
  const float originZ = static_cast<float>(row) * grid.TileSizeZ();
  out.bounds =
      Box3{originX, -0.5f, originZ, originX + grid.TileSizeX(), 0.5f, originZ + grid.TileSizeZ()};
  if (flat) return out;

  const int32_t col0 = col * kSide;
  const int32_t row0 = row * kSide;
  float lowest = 3.4e38f;
  float highest = -3.4e38f;
  float smallestNormalY = 1.0f;
  bool anyPieces = false;
  for (int32_t z = 0; z < kTileVertsPerSide; ++z) {
    for (int32_t x = 0; x < kTileVertsPerSide; ++x) {
      const int32_t index = grid.Index(col0 + x, row0 + z);
      const float height = grid.Heights()[index];
      lowest = std::min(lowest, height);
      highest = std::max(highest, height);
      const float normalY = static_cast<float>((grid.Normals()[index] >> 8) & 0xFF) / 255.0f;
      smallestNormalY = std::min(smallestNormalY, normalY);
      // Only the tile's own cells (the last row and column belong to the neighbours).
      if (x < kSide && z < kSide) {
        if (const CellPieces* pieces = grid.Pieces(index)) {
          anyPieces = true;
          float low = 0.0f;
          float high = 0.0f;
          if (pieces->HeightRange(low, high)) {
            lowest = std::min(lowest, low);
            highest = std::max(highest, high);
          }
        }
      }
    }
  }
  out.bounds.minY = lowest;
  out.bounds.maxY = highest;
  if (anyPieces) {
    BuildPiecesArrays(grid, col0, row0, fullList, out);
    return out;
  }
  const float range = highest - lowest;
  out.level = TileLevelFor(range, smallestNormalY);
  if (out.level == kTileLevels - 1 && range < 1e-5f) {
    out.heightOffset = lowest;
    return out;
  }
  out.heights.resize(kTileVertexCount);
  for (int32_t z = 0; z < kTileVertsPerSide; ++z) {
    for (int32_t x = 0; x < kTileVertsPerSide; ++x) {
      const int32_t index = grid.Index(col0 + x, row0 + z);
      out.heights[static_cast<size_t>(Vertex(x, z))] = {grid.Heights()[index],
                                                        grid.Normals()[index]};
    }
  }
  return out;
}

namespace {

// The edge height of a point in grid units on the lot's boundary, inside cell (col, row): the
// cell's own surface (its pieces when it has them).
float SkirtHeight(const TerrainGrid& grid, int32_t col, int32_t row, Point2 point) {
  return grid.SampleHeightInCell(col, row, point);
}

void AppendSkirtPoint(std::vector<Point3>& profile, const Point3& p, const Point3& next) {
  profile.push_back(p);
  if ((p.y < -1e-5f && next.y > 1e-5f) || (p.y > 1e-5f && next.y < -1e-5f)) {
    const float t = p.y / (p.y - next.y);
    profile.push_back({p.x + (next.x - p.x) * t, 0.0f, p.z + (next.z - p.z) * t});
  }
}

// How far inside each part of a boundary edge its heights are sampled (grid units): beyond
// the margin by which a ray test grows the pieces, so the sample cannot land on the wall's
// other side.
constexpr float kSkirtSampleInset = 0.05f;

// One boundary cell edge a -> b (grid units) of cell (col, row). A cell with pieces is split
// where the edge crosses its walls, and each part is sampled just inside its ends, so a wall
// shows in the profile as a vertical step (two points at one place).
void AppendSkirtEdge(const TerrainGrid& grid, std::vector<Point3>& profile, Point2 a, Point2 b,
                     int32_t col, int32_t row) {
  const CellPieces* pieces = grid.Pieces(grid.Index(col, row));
  if (!pieces) {
    const Point3 first{a.x, grid.Height(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y)), a.y};
    const Point3 second{b.x, grid.Height(static_cast<int32_t>(b.x), static_cast<int32_t>(b.y)),
                        b.y};
    AppendSkirtPoint(profile, first, second);
    return;
  }
  std::vector<Point3> parts = {{a.x, 0.0f, a.y}, {b.x, 0.0f, b.y}};
  pieces->InsertWallCrossings(parts);
  const auto height = [&](float x, float z) { return SkirtHeight(grid, col, row, {x, z}); };
  profile.push_back({parts[0].x, height(parts[0].x, parts[0].z), parts[0].z});
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const Point3& p = parts[i];
    const Point3& q = parts[i + 1];
    float dx = q.x - p.x;
    float dz = q.z - p.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0.0f) {
      dx /= length;
      dz /= length;
    }
    const float inset = std::min(kSkirtSampleInset, length * 0.5f);
    const Point3 start{p.x, height(p.x + dx * inset, p.z + dz * inset), p.z};
    const Point3 end{q.x, height(q.x - dx * inset, q.z - dz * inset), q.z};
    AppendSkirtPoint(profile, start, end);
    profile.push_back(end);
  }
}

}  // namespace

std::vector<Point3> BuildSkirtStrip(const TerrainGrid& grid) {
  std::vector<Point3> strip;
  if (!grid.IsBuilt()) return strip;
  const int32_t xe = grid.VertsX() - 1;
  const int32_t ze = grid.VertsZ() - 1;
  std::vector<Point3> profile;
  profile.reserve(static_cast<size_t>(2 * (xe + ze) + 2) * 2);
  auto f = [](int32_t v) { return static_cast<float>(v); };
  for (int32_t i = 0; i < xe; ++i) AppendSkirtEdge(grid, profile, {f(i), 0}, {f(i + 1), 0}, i, 0);
  for (int32_t j = 0; j < ze; ++j)
    AppendSkirtEdge(grid, profile, {f(xe), f(j)}, {f(xe), f(j + 1)}, xe - 1, j);
  for (int32_t i = xe - 1; i >= 0; --i)
    AppendSkirtEdge(grid, profile, {f(i + 1), f(ze)}, {f(i), f(ze)}, i, ze - 1);
  for (int32_t j = ze - 1; j >= 0; --j)
    AppendSkirtEdge(grid, profile, {0, f(j + 1)}, {0, f(j)}, 0, j);
  profile.push_back({0.0f, grid.SampleHeightInCell(0, 0, {0.0f, 0.0f}), 0.0f});
  // Points within 0.001 of the one before in every coordinate are dropped (by position alone:
  // the crossings through 0 must stay).
  strip.reserve(profile.size() * 2);
  const Point3* last = nullptr;
  for (const Point3& p : profile) {
    if (last && std::fabs(p.x - last->x) < 0.001f && std::fabs(p.y - last->y) < 0.001f &&
        std::fabs(p.z - last->z) < 0.001f)
      continue;
    last = &p;
    const float x = p.x * grid.CellSizeX();
    const float z = p.z * grid.CellSizeZ();
    const float overshoot = p.y < -1e-5f ? -0.2f : p.y > 1e-5f ? 0.2f : 0.0f;
    strip.push_back({x, 0.0f, z});
    strip.push_back({x, p.y + overshoot, z});
  }
  return strip;
}

}  // namespace caldrix
