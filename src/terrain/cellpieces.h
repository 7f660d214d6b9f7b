#pragma once

#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Bsp2D;
struct Box3;

// The replacement surface of one terrain cell that grading has cut or reshaped: polygons with
// x and z in grid units and y in world height. The polygons before `wallIndex` are the
// surface, the rest are vertical walls; `wallIndex` is -1 when there are no walls. A plain
// cell has no pieces at all (its surface is its two grid triangles).
class CellPieces {
 public:
  // Tries the polygons in list order (surface, then walls), each grown by 0.01 within its
  // plane and tested one-sided; the first hit ends the search, which need not be the nearest.
  // `normal`, when given, receives the hit polygon's plane normal ((0, 1, 0) for a polygon
  // without enough points to have one). `box` skips polygons wholly outside it when given.
  bool RayTest(const Point3& origin, const Point3& direction, float length, const Box3* box,
               Point3* hit, Point3* normal) const;

  // Splits every polygon by the outline tree: the list becomes the surface parts on the side
  // the tree keeps (the inside), the other surface parts, then (when there were walls) the
  // kept and the other wall parts, with `wallIndex` at the first wall. `insidePoints` receives
  // pointers to every point of the kept surface parts, then of the kept wall parts; they stay
  // valid until the list changes again.
  void SplitByOutline(const Bsp2D& outline, std::vector<Point3*>& insidePoints);

  // Inserts into the polyline (grid units) its crossings with the plane of every wall
  // polygon: where a segment's ends lie strictly on opposite sides (beyond 1e-5), the crossing
  // follows the segment's first point. The planes are unbounded, so crossings beyond a wall's
  // extent are inserted too.
  void InsertWallCrossings(std::vector<Point3>& polyline) const;

  // The lowest and highest y of every point of every polygon; false (and 0, 0) when there is
  // no point.
  bool HeightRange(float& lowest, float& highest) const;

  std::vector<std::vector<Point3>> polygons;
  int wallIndex = -1;
};

}  // namespace caldrix
