#pragma once

#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// An opening a door or window cuts into its wall: where it runs along the wall line in plan
// (start to end, y unused) and its bottom and top heights in the world.
struct WallOpening {
  Point3 start;
  Point3 end;
  float bottom = 0.0f;
  float top = 0.0f;
};

// A rectangle on a wall: from u0 to u1 along it (from the wall's start) and from y0 to y1 up.
struct WallCell {
  float u0 = 0.0f;
  float u1 = 0.0f;
  float y0 = 0.0f;
  float y1 = 0.0f;
};

// The openings that lie on the wall from `a` to `b` (plan; both ends within `reach` of the
// wall line), as rectangles along it, clipped to the wall's length.
std::vector<WallCell> OpeningsOnWall(const std::vector<WallOpening>& openings, const Point3& a,
                                     const Point3& b, float reach = 0.5f);

// The wall face from 0 to `length` and `bottom` to `top` split into rectangles that leave the
// holes out (a grid on the holes' edges; holes outside the face are ignored). Without a hole
// in the face: the one whole face.
std::vector<WallCell> SplitAroundOpenings(float length, float bottom, float top,
                                          const std::vector<WallCell>& holes);

}  // namespace caldrix
