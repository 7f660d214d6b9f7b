#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "objects/cellrect.h"

// The operations with which terrain modifiers build their float grids over a cell rectangle
// (target heights, deltas, weights) before writing them into the terrain. Grids are row-major,
// width × height floats, their size passed as {width, height}. UI thread; no state kept.

namespace caldrix {

class Polyline;

// Marks an element that FillUnsetCells completes.
inline constexpr float kUnsetGridValue = 9999999.0f;

// The bilinear value of a grid over a cell rectangle inside cell (a, b) (offsets from the
// rectangle's origin) at (u, v), relative to that origin in grid units. The last column and
// row take their neighbours from themselves.
float SampleGridBilinear(int32_t a, int32_t b, float u, float v, const float* grid, int32_t width,
                         int32_t height);

// `passes` Jacobi steps of the 3 × 3 binomial mean (1 2 1 / 2 4 2 / 1 2 1, over 16), reading
// beyond the border from the border itself. Grids narrower than 2 either way stay unchanged.
void SmoothHeightGrid(float* grid, const int32_t dims[2], int32_t passes);

// Four passes, each giving every unset element the weighted mean of its set neighbours among
// the eight (clamped) around it, edges weighing 2 and corners 1; an element without a set
// neighbour stays unset. Each pass fills one ring inward, so wide unset areas keep a core.
void FillUnsetCells(float* grid, const int32_t dims[2]);

// Writes the heights of a triangle mesh into a raster. The mesh's x and z are in raster units
// (element (i, j) stands for the point (i + 0.5, j + 0.5)), y is the height; `indices` holds
// triples. Each triangle is clipped to the raster, then every pixel centre it covers (rows
// with j + 0.5 in [zlow, zhigh) of an edge, columns from ceil(xl - 0.5) to floor(xr - 0.5))
// gets its interpolated height. Later triangles overwrite earlier ones; uncovered elements
// keep their value.
void RasterizeMeshHeights(float* raster, const int32_t dims[2], const std::vector<Point3>& vertices,
                          const std::vector<uint32_t>& indices);

// The loops of a modifier's outline as world (x, z) point lists, one per curve (the outer
// outline, then each hole), without the bridges that join the holes into the outline's one
// point list. An outline whose points carry no curve numbers gives them as one loop; no points, none.
std::vector<std::vector<Point2>> OutlineLoopsXZ(const Polyline& outline);

// A byte per vertex of `rect`: 1 where the vertex's world point (col × cellSizeX,
// row × cellSizeZ) lies inside `outline` (world x, z; even-odd over all points as one closed
// polygon, so the holes of later loops stay 0), else 0. Empty for an empty rectangle.
std::vector<uint8_t> RasterizeOutlineMask(const CellRect& rect, const std::vector<Point2>& outline,
                                          float cellSizeX, float cellSizeZ);

// A grid mesh between polylines `a` and `b` (world units): rows run along the polylines
// (2..200 of them, alongLength / step), each row from the point of `a` to the point of `b` at
// the same fraction of their lengths, with 2..20 points (acrossLength / step). Points are stored
// in grid units relative to `origin` (x × invCellSizeX − origin.x, y − origin.y,
// z × invCellSizeZ − origin.z); `indices` gets two triangles per grid cell.
void BuildLoftGrid(const std::vector<Point3>& a, const std::vector<Point3>& b,
                   std::vector<Point3>& vertices, std::vector<uint32_t>& indices,
                   const Point3& origin, float lengthA, float lengthB, float alongLength,
                   float acrossLength, float step, float invCellSizeX, float invCellSizeZ);

}  // namespace caldrix
