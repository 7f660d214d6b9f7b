#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvelist.h"

namespace caldrix {

class Shape;
struct Matrix;

// The operations of OutlineBoolean; the numbers are the Boolean command's arguments.
enum BooleanOperation : int32_t {
  kBooleanAdd = 0,        // union
  kBooleanSubtract = 1,   // the first outline minus the second
  kBooleanIntersect = 2,  // the overlap
};

// What one OutlineBoolean call works with; filled by the call.
struct BooleanContext {
  int32_t operation = kBooleanAdd;
};

// Adds, subtracts or intersects the outlines of two shapes in the ground plane (each shape's
// curves placed by its matrix when one is given, else taken as they are) and appends the result
// to `groups`: per group a closed outer curve facing up followed by its holes facing down,
// owned by the group. The result is assembled from the operands' own control points with their
// handles, split where the outlines cross, so curves stay curves. Every result point carries
// fresh ids (after the largest id of both shapes) and the same sixteen data values: 1 in the
// slots where more than half of the first shape's points hold 1, else 0.
//
// True with no group appended means an empty result (for instance the first outline lies inside
// the one subtracted from it). False means the operation failed and `groups` is left as it was:
// a shape without curves or with an open curve or one of fewer than 2 points, crossings that fall
// on vertices three times although the first outline was moved by 0.1 in x and z each time, or a
// traversal that cannot close its outlines. The shapes are not changed. UI thread or any one
// thread: no shared state.
bool OutlineBoolean(BooleanContext& context, std::vector<CurveList>& groups, const Shape& a,
                    const Shape& b, int32_t operation, const Matrix* matrixA,
                    const Matrix* matrixB);

}  // namespace caldrix
