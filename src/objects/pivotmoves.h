#pragma once

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

// Where the rotate and scale tools carry what an object keeps: its position, or the whole
// placement of an outline or model, about the tool's centre.

// `point` turned by `angle` (radians) about the vertical through `center`.
Point3 TurnedAboutY(const Point3& center, const Point3& point, float angle);
// `point` scaled by `factors` away from `center`.
Point3 ScaledAbout(const Point3& center, const Point3& point, const Point3& factors);
// The placement `start` turned by `angle` (radians) about the vertical through `center`.
Matrix PlacementTurnedAboutY(const Matrix& start, const Point3& center, float angle);

// The pitch (x) and roll (z) in degrees that lay an object of heading `angles.y` (degrees)
// onto a surface of normal `normal`; the heading stays.
void TiltOntoSurface(const Point3& normal, Point3& angles);

// How far a kind placed at an elevation may be dragged up or down (between -limit and limit),
// and how near the ground a snapping drag lands on it.
struct ElevationDrag {
  float limit;
  float snap;
};

// The elevation a vertical drag by `rise` from `startHeight` reaches.
float DraggedElevation(float startHeight, float rise, const ElevationDrag& drag, bool snap);
// The move tool's drag of a kind kept as a placement and an elevation: a vertical drag
// changes only `elevation` (as DraggedElevation), any other moves the placement by `delta`.
// Returns the placement to set.
Matrix MoveByElevation(const Matrix& start, float startHeight, const Point3& delta, bool vertical,
                       bool snap, const ElevationDrag& drag, float& elevation);
// How near its rest height a vertical drag of a model of bounds `box` lands on it: a tenth of
// the box's largest side, within 2 to 6 (2 for an empty box).
float RestSnapReach(const Box3& box);
// The pivot of a kind built as one model: the middle of its bounds at its elevation, or the
// placement's origin while nothing is built.
Point3 BoxPivot(const Box3& box, const Matrix& placement, float elevation);

}  // namespace caldrix
