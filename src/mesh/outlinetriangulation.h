#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// A quick triangulation for the common case of the polygon tessellator: an outline with holes
// (or several outlines) whose contours neither cross nor touch, wound so that the non-zero
// rule fills the left of every edge of them (holes against their outline), and flat enough
// that the system tessellator's own choice of projection is beyond doubt. It covers exactly
// what the tessellator's non-zero rule covers and winds its triangles as the tessellator does
// (as the contours together run), over the input points alone; only the split into triangles
// may differ.
//
// `contours` as PolygonTessellator::Tessellate takes them (empty ones skipped). Fills `indices`
// (three per triangle, into all input points contour after contour) and returns true; returns
// false, leaving `indices` unspecified, for any input it does not take on (crossings, touching
// contours, a hole wound with its outline, doubt in the arithmetic): the caller then runs the
// tessellator.
bool TriangulateSimpleOutline(const std::vector<Point3>* contours, int contourCount,
                              std::vector<int32_t>& indices);

// The same for any outline the tessellator's non-zero rule takes, also one whose contours
// cross, touch or overlap (each other or themselves): the edges are cut where they meet and
// the filled region's boundary triangulated. `made` receives the points made where edges
// cross (after all input points in `indices`), in 3D on the edge of the first of the two
// edges met. Simple outlines are triangulated as TriangulateSimpleOutline does. False, with
// both outputs empty, for an outline it does not take on (not flat enough, doubt in the
// arithmetic): the caller then runs the tessellator.
bool TriangulateOutline(const std::vector<Point3>* contours, int contourCount,
                        std::vector<int32_t>& indices, std::vector<Point3>& made);

}  // namespace caldrix
