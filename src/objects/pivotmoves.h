#pragma once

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

}  // namespace caldrix
