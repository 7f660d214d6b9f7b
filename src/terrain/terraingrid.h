#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "objects/cellrect.h"
#include "terrain/cellpieces.h"

namespace caldrix {

class Object;
class PickRecord;
struct GradeRequest;
struct DPoint3;
struct Box2;

// The smallest and largest lot side in inches; sizes outside are clamped.
inline constexpr float kTerrainLotSizeMin = 32.0f;
inline constexpr float kTerrainLotSizeMax = 36000.0f;
// Cells per tile side; cells per axis are always a multiple of it.
inline constexpr int32_t kTerrainTileCells = 64;
// The fixed height of the terrain's extent.
inline constexpr float kTerrainExtentHeight = 7200.0f;

// How a lot is divided into cells: the counts per axis and the cell sizes that make them cover
// the lot exactly (so cells are seldom exactly the base size, and need not be square).
struct TerrainGridLayout {
  int32_t cellsX = 0;
  int32_t cellsZ = 0;
  float cellSizeX = 6.0f;
  float cellSizeZ = 6.0f;

  friend bool operator==(const TerrainGridLayout&, const TerrainGridLayout&) = default;
};

// A lot side clamped into kTerrainLotSizeMin..kTerrainLotSizeMax (NaN gives the minimum).
float ClampTerrainLotSize(float size);
// The base cell size for the resolution setting ("TerrainResIndex"): 1 flat → 12, 2 low → 8,
// 3 medium → 6, 4 high → 4; 0 automatic chooses by the lot's area (finer on smaller lots);
// any other value → 6.
float TerrainBaseCellSize(int resIndex, float width, float depth);
// The layout of a lot of width × depth (clamped first): each axis rounds side / base to the
// nearest multiple of 64 cells (halves upward), at least 64.
TerrainGridLayout ChooseTerrainGridLayout(float width, float depth, int resIndex);

// The terrain's height grid: a height and a packed normal per vertex, the replacement pieces
// of reshaped cells, and the queries and picks everything else asks of the ground.
//
// Vertex (col, row) lies at world (col × cellSizeX, row × cellSizeZ); the cell (col, row) lies
// between vertices col..col+1 and row..row+1 and shares the index row × vertsX + col of its
// lowest corner. Grid units are x / cellSizeX and z / cellSizeZ; heights stay in inches.
//
// Queries only read the grid and may run on any thread while nothing rebuilds or updates it;
// every query answers for points and rays outside the grid (height 0 and the up normal, empty
// rectangles, no hit) and none allocates.
class TerrainGrid {
 public:
  TerrainGrid() = default;
  TerrainGrid(const TerrainGrid&) = delete;
  TerrainGrid& operator=(const TerrainGrid&) = delete;

  // ---- Building -----------------------------------------------------------------------------
  // Replaces the grid by a flat one (heights 0, normals up, no pieces) for a lot of width ×
  // depth inches (each clamped to the lot limits) at the resolution setting. False when the
  // arrays cannot be allocated: the previous grid then stays as it was.
  bool Rebuild(float width, float depth, int resIndex);
  // Recomputes the bounds' height range: a plain vertex counts with its height, a vertex whose
  // cell has pieces with the heights of the pieces' points instead.
  void UpdateHeightRange();

  // True when the lowest and the highest height are both within 1e-5 of 0 (after
  // UpdateHeightRange).
  bool IsFlat() const;

  // ---- Normals --------------------------------------------------------------------------
  // Recomputes every normal: all up when `flat`; otherwise from the heights in eight parallel
  // row bands, then vertices next to cells with pieces take their neighbours' normals (two
  // more parallel phases). Blocks until all tasks are done; nothing else may touch the grid.
  void ComputeNormals(bool flat);
  // The normals of a rectangle's vertices from the neighbouring heights; a vertex next to a
  // cell with pieces gets 0 and makes the result true.
  bool ComputeNormalsInRect(const CellRect& rect);
  // Up to ten passes giving each zero normal of the rectangle the normalised sum of its
  // non-zero neighbours (never reading the row below the rectangle); a normal without any
  // stays 0.
  void FillMissingNormals(const CellRect& rect);

  // ---- Layout -------------------------------------------------------------------------------
  bool IsBuilt() const { return !heights_.empty(); }
  int32_t VertsX() const { return vertsX_; }
  int32_t VertsZ() const { return vertsZ_; }
  int32_t VertexCount() const { return vertsX_ * vertsZ_; }
  int32_t CellsX() const { return vertsX_ - 1; }
  int32_t CellsZ() const { return vertsZ_ - 1; }
  int32_t TilesX() const { return tilesX_; }
  int32_t TilesZ() const { return tilesZ_; }
  float CellSizeX() const { return cellSizeX_; }
  float CellSizeZ() const { return cellSizeZ_; }
  float InvCellSizeX() const { return invCellSizeX_; }
  float InvCellSizeZ() const { return invCellSizeZ_; }
  float TileSizeX() const { return kTerrainTileCells * cellSizeX_; }
  float TileSizeZ() const { return kTerrainTileCells * cellSizeZ_; }
  // The lot the grid covers: cells × cell size per axis (the lot size, up to rounding).
  float Width() const { return extentX_; }
  float Depth() const { return extentZ_; }
  // {0, 0, vertsX, vertsZ} once built; empty before, so that every query answers "outside".
  const CellRect& ValidRect() const { return validRect_; }
  // {0, lowest, 0} to {width, highest, depth}; empty before the first rebuild.
  const Box3& Bounds() const { return bounds_; }

  // ---- Data (row-major, index row × vertsX + col) ---------------------------------------
  float* Heights() { return heights_.data(); }
  const float* Heights() const { return heights_.data(); }
  float Height(int32_t col, int32_t row) const { return heights_[Index(col, row)]; }
  // Packed directions (PackDirection); 0 means not computed.
  uint32_t* Normals() { return normals_.data(); }
  const uint32_t* Normals() const { return normals_.data(); }
  // The pieces of the cell whose lowest corner is vertex `index`, or null for a plain cell.
  CellPieces* Pieces(int32_t index) const { return pieces_[index].get(); }
  void SetPieces(int32_t index, std::unique_ptr<CellPieces> pieces) {
    pieces_[index] = std::move(pieces);
  }
  int32_t Index(int32_t col, int32_t row) const { return row * vertsX_ + col; }

  // ---- Height queries -------------------------------------------------------------------
  // The ground height at world (x, z) and, when asked, its normal; 0 and (0, 1, 0) outside
  // the grid's cells (also exactly on the far edge of the lot).
  float GetHeightAt(float x, float z, Point3* normal = nullptr) const;
  // The height at grid point (px, pz) of cell (col, row), found by a vertical ray from 3600
  // down to -7200: the first piece hit for a cell with pieces (the middle of the pieces'
  // height range on a miss), the cell's two triangles (diagonal from its lowest to its
  // highest corner) for a plain cell (the corners' average on a miss). The normal of a plain
  // hit blends the triangle's vertex normals.
  float SampleHeightInCell(int32_t col, int32_t row, Point2 gridPoint,
                           Point3* normal = nullptr) const;
  // The grid height of the vertex nearest to world (x, z) (halves away from zero), also under
  // cells with pieces; 0 outside the grid shrunk by one vertex on every side.
  float SampleVertexHeight(float x, float z) const;
  // The cells a world rectangle {minX = x0, minY = z0, maxX = x1, maxY = z1} touches, widened
  // by four cells and clamped to the vertices; empty for a point-sized rectangle.
  CellRect WorldRectToCellRect(const Box2& rect) const;
  // The tiles of a cell rectangle with one cell of margin, clamped; {0, 0, 0, 0} when empty.
  CellRect CellRectToTileRange(const CellRect& cells) const;

  // ---- Grading (modifiers write the grid only through these) ------------------------------
  // The graded height of vertex (col, row) (`atVertex`: its grid height, the request's grids
  // read at its element) or of the piece point `point` in cell (col, row) (its y, the grids
  // sampled bilinearly at it). The offset mode adds the value to point.y in both cases.
  float GradeHeight(int32_t col, int32_t row, const Point3& point, const GradeRequest& request,
                    bool atVertex) const;
  // Heights of the vertices of `r` += the grid element (scaled); the points of their cells'
  // pieces move by the grid sampled bilinearly at them. The grids are r's width × depth.
  void AddGrid(const CellRect& r, const float* grid);
  void AddScaledGrid(const CellRect& r, const float* grid, float scale);
  // Heights += (target − height) × weight, pieces likewise; weights of 1 set the target.
  void AddScaledDelta(const CellRect& r, const float* target, const float* weights);
  // Grades the vertices of request.rect inside `outline` (world x, z in Point2's x, y; the
  // same outline split into `loops`, the first the outer one): vertices inside (by the
  // request's mask, else by the outline) take GradeHeight; cells the outline crosses get pieces
  // split by the outline, graded inside, with vertical walls along it from 0.5 below the lower
  // to 0.1 above the upper surface. Only vertices of the rectangle change; grids that do not
  // match the rectangle grade nothing.
  void ApplyGrading(const std::vector<Point2>& outline,
                    const std::vector<std::vector<Point2>>& loops, const GradeRequest& request);
  // Gives cell (col, row) four triangles around its centre, at the corners' heights (the
  // centre at their mean); nothing for the last column or row.
  void CreateDefaultCellPieces(int32_t col, int32_t row);

  // ---- Picks ----------------------------------------------------------------------------
  // The picks offer hits for `owner` (the terrain object) through PickRecord::AddHit, with the
  // hit normal when the record's flags hold kPickWantsNormal, else (0, 0, 0).
  static constexpr int32_t kPickWantsNormal = 0x2;
  // The plane y = 0: counts where the ground is flat (`flatGround`) or outside the lot.
  void PickGroundPlane(PickRecord& pick, Object* owner, bool flatGround) const;
  // The cells of tile (col, row) along the ray; nothing for a tile outside the tile grid.
  void PickTile(PickRecord& pick, int32_t col, int32_t row, Object* owner) const;
  // The ground plane, then (unless the ground is flat) every tile of `tiles`, rows outer.
  void PickTiles(PickRecord& pick, const CellRect& tiles, Object* owner, bool flatGround) const;
  // PickTiles over the tiles under a world rectangle (widened as WorldRectToCellRect does).
  void PickInRect(PickRecord& pick, const Box2& rect, Object* owner, bool flatGround) const;
  // One cell against a ray in grid units (unit `direction`, `length`, `rayBox` limiting the
  // triangles tested); `hit` in grid units. False outside the cells or without a hit.
  bool PickCell(int32_t col, int32_t row, const Point3& origin, const Point3& direction,
                float length, const Box3& rayBox, Point3& hit, Point3* normal) const;

 private:
  // The plain cell's two triangles, one-sided and grown by 0.01; `box` may be null.
  bool PickPlainCell(int32_t col, int32_t row, const Point3& origin, const Point3& direction,
                     float length, const Box3* box, Point3& hit, Point3* normal) const;
  // The surface height at grid point (x, z) of cell (col, row); 0 for a cell outside the grid.
  float SurfaceHeightInCell(int32_t col, int32_t row, float x, float z) const;
  // One wall quad from a to b (x, old height, z), split where the old surface bends away.
  void BuildGradingWall(int32_t col, int32_t row, const DPoint3& a, const DPoint3& b,
                        std::vector<std::vector<Point3>>& walls, const GradeRequest& request) const;
  // Applies change(height, a, b, u, v, width, depth) to every vertex of `r` and to the points
  // of its cells' pieces: (a, b) the cell's offsets in r, (u, v) the point relative to r.
  template <typename Change>
  void ChangeHeights(const CellRect& r, Change change);
  void OfferHit(PickRecord& pick, const Point3& gridHit, const Point3& normal, Object* owner) const;

  std::vector<float> heights_;
  std::vector<uint32_t> normals_;
  std::vector<std::unique_ptr<CellPieces>> pieces_;
  int32_t vertsX_ = 0;
  int32_t vertsZ_ = 0;
  int32_t tilesX_ = 0;
  int32_t tilesZ_ = 0;
  float cellSizeX_ = 6.0f;
  float cellSizeZ_ = 6.0f;
  float invCellSizeX_ = 1.0f / 6.0f;
  float invCellSizeZ_ = 1.0f / 6.0f;
  float extentX_ = 0.0f;
  float extentZ_ = 0.0f;
  CellRect validRect_;
  Box3 bounds_;
};

}  // namespace caldrix
