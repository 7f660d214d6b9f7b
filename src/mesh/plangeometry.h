#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "mesh/mesh.h"

// The plan view's geometry of fills and wide lines, built on the CPU: the renderer turns the
// arrays into its immutable buffers (20-byte vertices, as the plan shaders read them). Callers
// cache the result and rebuild it when the outline, the style, the width or the height change.

namespace caldrix {

struct Matrix;

// Plan fills: position and texture coordinates.
struct PlanShapeVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(PlanShapeVertex) == 20);

// Wide lines: position, the edge (0 left, 1 right) and the place along the line that the dash
// pattern is read at.
struct WideLineVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float side = 0.0f;
  float along = 0.0f;
};
static_assert(sizeof(WideLineVertex) == 20);

// A triangle list; empty when there is nothing to draw.
struct PlanShapeGeometry {
  std::vector<PlanShapeVertex> vertices;
  std::vector<uint32_t> indices;

  bool IsEmpty() const { return vertices.empty() || indices.empty(); }
};

// One triangle strip; empty when there is nothing to draw.
struct WideLineGeometry {
  std::vector<WideLineVertex> vertices;

  bool IsEmpty() const { return vertices.empty(); }
};

// The height that keeps each point's own (or, for a fill, the outline's highest).
inline constexpr float kKeepHeight = 9999999.0f;

// A closed outline filled flat at `height` (kKeepHeight: the outline's highest point), facing
// up whichever way the outline runs, u and v from the first two columns of `uvMatrix` (the
// point as a row vector). Empty below 3 points or when the triangulation gives nothing.
PlanShapeGeometry BuildPlanShapeGeom(const std::vector<Point3>& outline, const Matrix& uvMatrix,
                                     float height);

// The welded triangles of the meshes with their own texture coordinates, every y replaced by
// `height` unless it is kKeepHeight. Empty without triangles.
PlanShapeGeometry BuildPlanShapeGeomFromMesh(const MeshList& meshes, float height);

// The outlines as one strip `style.width` wide with the style's corners (rounded, mitred or
// bevelled), consecutive outlines linked by degenerate triangles; centred on the outlines for
// `style.offset` 0, beside them otherwise (1 on the left edge's side, any other value on the
// right's). Widths, directions and lengths are measured in the ground plane. Points that are not
// finite are left out; the rest are kept at least 0.1 apart in the ground plane; y is `height`
// + `yOffset` (each point's own y + `yOffset` for kKeepHeight). Empty for style 0 or a style
// outside 0 to 5, no outlines, a width below 1e-5, or fewer than 4 vertices in all.
WideLineGeometry BuildWideLineGeom(const LineStyle& style,
                                   const std::vector<std::vector<Point3>>& outlines, bool closed,
                                   float height, float yOffset);

}  // namespace caldrix
