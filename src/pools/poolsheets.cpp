// The sheets of water that run over a pool's negative edges: each spill rim's cross-section
// swept along the rim as a grid of water vertices, cut where the falling water first meets a
// surface, faded at its open ends, its bottom and its sharp corners.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/resample.h"
#include "objects/sceneservices.h"
#include "pools/pool.h"
#include "pools/poolshellbuilder.h"
#include "scene/scene.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watersheet.h"

namespace caldrix {

namespace {

constexpr float kColumnStep = 6.0f;
constexpr int kMaxColumns = 500;
constexpr float kMergeDistance = 0.1f;
constexpr float kRimLift = 0.1f;
constexpr float kSheetRepeat = 1.0f / 36.0f;
// What the falling water can land on: the ground, objects and the tops of pools.
constexpr int32_t kLandingMask = 0x9000a;
constexpr int32_t kLandingPickMode = 5;
constexpr float kSheetNoHeight = 9999999.0f;

// The working grid of one sheet: columns x rows vertices, row-major.
struct SheetGrid {
  std::vector<WaterVertex> vertices;
  int32_t columns = 0;
  int32_t rows = 0;
  uint32_t flow = 0;
  uint32_t slope = 0;
  WaterVertex& at(int32_t row, int32_t column) {
    return vertices[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                    static_cast<size_t>(column)];
  }
};

// The deepest row at which a column's water met a surface, and the lowest height met.
struct SheetCut {
  int32_t row = 0;
  float height = kSheetNoHeight;
};

float SheetLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

uint32_t SheetColour(uint32_t flow, uint32_t slope, uint32_t alpha) {
  return flow | (slope << 8) | (255u << 16) | (alpha << 24);
}

void SetAlpha(WaterVertex& v, uint32_t alpha) {
  v.colour = (v.colour & 0x00FFFFFFu) | (alpha << 24);
}

uint32_t AlphaOf(const WaterVertex& v) { return v.colour >> 24; }

Point3 PositionOf(const WaterVertex& v) { return {v.x, v.y, v.z}; }

// The spill path with points closer than kMergeDistance to their neighbour merged; a path of
// two points stays whole.
std::vector<Point3> CleanSpillProfile(std::vector<Point3> s) {
  size_t k = 0;
  while (s.size() >= 3 && k + 1 < s.size()) {
    if (SheetLength(s[k + 1] - s[k]) < kMergeDistance) {
      s.erase(s.begin() + static_cast<std::ptrdiff_t>(k + 1 == s.size() - 1 ? k : k + 1));
    } else {
      ++k;
    }
  }
  return s;
}

std::vector<Point3> ProfileNormals(const std::vector<Point3>& s) {
  std::vector<Point3> normals;
  const size_t rows = s.size();
  for (size_t r = 0; r < rows; ++r) {
    const Point3 t = s[std::min(r + 1, rows - 1)] - s[r == 0 ? 0 : r - 1];
    Point3 n{t.y, -t.x, t.z};
    n.Normalize();
    normals.push_back(n);
  }
  return normals;
}

// Fills one column of the grid from the profile placed by `frame`, picking down the sheet for
// the first surface its water meets.
void FillSheetColumn(SheetGrid& grid, int32_t column, const Matrix& frame,
                     const std::vector<Point3>& profile, const std::vector<Point3>& normals,
                     float u, SheetCut& cut, SplashPointList& splashes, const Pool* pool) {
  const Scene* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  bool landed = false;
  uint32_t alpha = 255;
  for (int32_t r = 0; r < grid.rows; ++r) {
    Point3 p = profile[static_cast<size_t>(r)];
    frame.TransformPoints(&p, 1);
    Point3 n = normals[static_cast<size_t>(r)];
    frame.TransformNormal(n, false);
    WaterVertex& v = grid.at(r, column);
    v = {p.x, p.y, p.z, 0u, n.x, n.y, n.z, u, 0.0f};
    if (r == 0) {
      v.colour = SheetColour(grid.flow, grid.slope, 255);
      continue;
    }
    if (!landed && scene) {
      const Point3 previous = PositionOf(grid.at(r - 1, column));
      Point3 direction = p - previous;
      direction.Normalize();
      PickRecord pick(previous - direction * kRimLift, p, kLandingMask, nullptr, nullptr,
                      const_cast<Pool*>(pool), kLandingPickMode);
      scene->RayTest(pick);
      if (pick.hit) {
        landed = true;
        alpha = 0;
        cut.row = std::max(cut.row, r);
        cut.height = std::min(cut.height, pick.hitPoint.y);
        if (pick.hitValue == kWaterHitValue)
          AddSplashPoint(splashes, pick.hitPoint, pick.hitObject,
                         static_cast<Water*>(pick.hitExtra));
      }
    }
    const float slope = std::round(std::max(0.0f, 1.0f - n.y) * static_cast<float>(grid.slope));
    v.colour = SheetColour(grid.flow, static_cast<uint32_t>(std::min(slope, 255.0f)), alpha);
  }
  if (!landed) cut.row = grid.rows;
}

// Ends the sheet where its water met the lowest surface: the last row kept moves up to it.
void CutSheet(SheetGrid& grid, const SheetCut& cut) {
  const int32_t last = cut.row;
  if (last <= 1 || last >= grid.rows) return;
  const float y1 = grid.at(last - 1, 0).y;
  const float y2 = grid.at(last, 0).y;
  const float t = y1 - y2 > 0.01f ? (y1 - cut.height) / (y1 - y2) : 0.0f;
  for (int32_t c = 0; c < grid.columns; ++c) {
    WaterVertex& a = grid.at(last - 1, c);
    const WaterVertex& b = grid.at(last, c);
    a.x += (b.x - a.x) * t;
    a.y += (b.y - a.y) * t;
    a.z += (b.z - a.z) * t;
    a.u += (b.u - a.u) * t;
    a.v += (b.v - a.v) * t;
    Point3 n{a.nx + (b.nx - a.nx) * t, a.ny + (b.ny - a.ny) * t, a.nz + (b.nz - a.nz) * t};
    n.Normalize();
    a.nx = n.x;
    a.ny = n.y;
    a.nz = n.z;
  }
  std::vector<WaterVertex> kept(
      grid.vertices.begin(),
      grid.vertices.begin() + static_cast<std::ptrdiff_t>(last) * grid.columns);
  grid.vertices = std::move(kept);
  grid.rows = last;
}

// Texture v down each column, the bottom row faded out, and the open ends faded.
void FadeSheet(SheetGrid& grid, float vStart, uint8_t endFlags) {
  for (int32_t c = 0; c < grid.columns; ++c) {
    grid.at(0, c).v = vStart;
    for (int32_t r = 1; r < grid.rows; ++r)
      grid.at(r, c).v =
          grid.at(r - 1, c).v +
          SheetLength(PositionOf(grid.at(r, c)) - PositionOf(grid.at(r - 1, c))) * kSheetRepeat;
    SetAlpha(grid.at(grid.rows - 1, c), 0);
  }
  if (endFlags == 0 || grid.columns <= 3) return;
  for (int32_t r = 0; r < grid.rows; ++r) {
    if (endFlags & 1) SetAlpha(grid.at(r, 0), 0);
    if (endFlags & 2) SetAlpha(grid.at(r, grid.columns - 1), 0);
  }
}

// Along each column u follows the sheet's spread at the rim, and columns at sharp corners fade.
void FinishSheetColumns(SheetGrid& grid, const std::vector<Point3>& normals,
                        const std::vector<float>& mitres) {
  for (int32_t c = 0; c < grid.columns; ++c) {
    const int32_t other = c + 1 < grid.columns ? c + 1 : c - 1;
    const WaterVertex& top = grid.at(0, c);
    Point3 t = other > c ? PositionOf(grid.at(0, other)) - PositionOf(top)
                         : PositionOf(top) - PositionOf(grid.at(0, other));
    t.y = 0.0f;
    t.Normalize();
    Point3 n = normals[static_cast<size_t>(c)];
    n.y = 0.0f;
    n.Normalize();
    const float fade = std::clamp((mitres[static_cast<size_t>(c)] - 1.0f) * 2.0f, 0.0f, 1.0f);
    for (int32_t r = 1; r < grid.rows; ++r) {
      WaterVertex& v = grid.at(r, c);
      // Distance from the line through the row-0 vertex along (-t.z, t.x).
      const float dx = v.x - top.x;
      const float dz = v.z - top.z;
      const float d = std::fabs(dx * t.x + dz * t.z);
      v.u += d * kSheetRepeat * (t.x * n.x + t.z * n.z);
      SetAlpha(v, static_cast<uint32_t>(std::min(
                      255.0f, std::round((1.0f - fade) * static_cast<float>(AlphaOf(v))))));
    }
  }
}

// The flow values written into every vertex, by the flowing-water setting.
void SetSheetFlow(SheetGrid& grid, int32_t mode) {
  grid.flow = 160;
  grid.slope = 50;
  if (mode == 2) {
    grid.flow = 110;
    grid.slope = 70;
  } else if (mode == 3) {
    grid.flow = 80;
    grid.slope = 90;
  }
}

std::unique_ptr<WaterSheet> BuildRimWaterSheet(const SpillRim& rim, const Pool* pool, int32_t mode,
                                               uint32_t colour, SplashPointList& splashes) {
  SheetGrid grid;
  SetSheetFlow(grid, mode);
  std::vector<Point3> path;
  ResamplePolylineEven(rim.path, path, kColumnStep, kMaxColumns, false);
  if (path.size() < 2) return nullptr;
  std::vector<Point3> normals;
  std::vector<float> mitres;
  ComputePolylineNormalsXZ(path, nullptr, normals, &mitres, false);
  Point3 first = path[1] - path[0];
  Point3 last = path.back() - path[path.size() - 2];
  first.Normalize();
  last.Normalize();
  mitres.front() = 1.0f / std::max(0.1f, Dot(normals.front(), first));
  normals.front() = first;
  mitres.back() = 1.0f / std::max(0.1f, Dot(normals.back(), last));
  normals.back() = last;
  const std::vector<Point3> profile = CleanSpillProfile(rim.profile);
  grid.columns = static_cast<int32_t>(path.size());
  grid.rows = static_cast<int32_t>(profile.size());
  if (grid.rows < 2) return nullptr;
  grid.vertices.resize(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows));
  const std::vector<Point3> profileNormals = ProfileNormals(profile);
  const float uStart = RandomUnit();
  const float vStart = RandomUnit();
  SheetCut cut;
  float u = uStart;
  for (int32_t c = 0; c < grid.columns; ++c) {
    const size_t k = static_cast<size_t>(c);
    if (c > 0) u += SheetLength(path[k] - path[k - 1]) * kSheetRepeat;
    Matrix frame;
    if (mitres[k] != 1.0f) frame.ScaleXYZ(mitres[k], 1.0f, 1.0f);
    const float heading = GetHeadingXZ(Point3{} - normals[k]);
    if (heading != 0.0f) frame.RotateY(heading);
    frame.Translate(path[k] + Point3{0.0f, kRimLift, 0.0f});
    FillSheetColumn(grid, c, frame, profile, profileNormals, u, cut, splashes, pool);
  }
  CutSheet(grid, cut);
  FadeSheet(grid, vStart, rim.endFlags);
  FinishSheetColumns(grid, normals, mitres);
  SmoothSheetColors(grid.vertices, {grid.columns, grid.rows});
  return BuildWaterSheetGrid(grid.vertices, {grid.columns, grid.rows}, mode, colour, true, false);
}

}  // namespace

void PoolShellBuilder::BuildWaterSheets(WaterList& waters, SplashPointList& splashes) const {
  const int32_t mode =
      settings_.negEdgeWater >= 1 && settings_.negEdgeWater <= 3 ? settings_.negEdgeWater : 0;
  for (const SpillRim& rim : spillRims_) {
    if (rim.path.size() <= 1 || rim.directions.size() <= 1) continue;
    waters.Add(BuildRimWaterSheet(rim, pool_, mode, settings_.waterColor, splashes));
  }
}

}  // namespace caldrix
