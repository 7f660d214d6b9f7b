#pragma once

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dplane.h"
#include "foundation/math/float4.h"

// Clipping of mesh polygons by planes. A vertex is treated as eight floats and every float is
// interpolated linearly at a crossing; normals are not normalized again.

namespace caldrix {

// Keeps the part of the polygon where a·x + b·y + c·z + d ≥ 0 (`plane` as a, b, c, d) and
// returns the number of vertices written to `destination`, which must hold `count` plus the
// number of crossings (count + 1 for a convex polygon, 2·count in general).
int ClipMeshPolygonByPlane(const MeshVertex* source, int count, MeshVertex* destination,
                           const Float4& plane);

// The double-precision twin, for the veneer and wall builders that clip by a list of planes in
// turn. A vertex exactly on the plane is kept; an edge from behind the plane to a vertex on it
// adds nothing.
int ClipDPolygonByPlane(const DMeshVertex* source, int count, DMeshVertex* destination,
                        const DPlane& plane);

// Clips by each plane in turn, alternating between `source` and `destination`, so both are
// overwritten and each must hold the largest intermediate polygon. The result always ends in
// `destination`; returns its vertex count, 0 as soon as a step leaves fewer than 3 vertices.
// With no planes the source is copied.
int ClipMeshPolygonByPlanes(MeshVertex* source, int count, MeshVertex* destination,
                            const Float4* planes, int planeCount);

}  // namespace caldrix
