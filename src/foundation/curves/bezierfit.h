#pragma once

#include <vector>

#include "foundation/math/dpoint2.h"

namespace caldrix {

// Fits a chain of cubic Bezier segments to the points first..last (Schneider's algorithm for
// fitting digitized curves: chord-length parameters, least-squares handle lengths along fixed
// end tangents, Newton-Raphson reparameterisation, and splitting at the point of greatest
// error). `startTangent` points from the first point into the run and `endTangent` from the
// last point back into it; both are normalised here (a zero vector stays zero). `error` is a
// squared distance: a segment is kept once no point lies farther from it. Appends four control
// points per segment (start, start handle, end handle, end); a joining point is stored twice.
// Nothing is appended unless 0 <= first < last < points.size().
void FitBezierCurve(std::vector<DPoint2>& result, const std::vector<DPoint2>& points, int first,
                    int last, DPoint2 startTangent, DPoint2 endTangent, double error);

}  // namespace caldrix
