#pragma once

#include <memory>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Mesh;

// An opening a door or window cuts into its wall: where it runs along the wall line in plan
// (start to end, y unused) and its bottom and top heights in the world.
struct WallOpening {
  WallOpening() = default;
  WallOpening(const Point3& from, const Point3& to, float low, float high)
      : start(from), end(to), bottom(low), top(high) {}

  Point3 start;
  Point3 end;
  float bottom = 0.0f;
  float top = 0.0f;
  // The closed solids the model says the wall loses, in the world; when there are any they cut
  // the wall instead of the rectangle.
  std::vector<std::shared_ptr<const Mesh>> clip;
  Box3 clipBox;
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

// A face of a wall: a convex polygon with its texture coordinates.
using WallFace = std::vector<DMeshVertex>;

// The faces less what lies inside the clip solids of the openings (each opening's solids are
// cut away in turn; faces clear of an opening's box are not touched). Openings without solids
// are passed over.
void CutFacesByOpeningSolids(std::vector<WallFace>& faces, const std::vector<WallOpening>& openings);

// Whether the clip solids of any opening reach into `box`.
bool OpeningSolidsMeet(const std::vector<WallOpening>& openings, const Box3& box);

}  // namespace caldrix
