#pragma once

#include "mesh/plangeometry.h"

namespace caldrix {

class PhotoCamera;

// A flat fill laid on the photograph's ground, foreshortened as the photo camera sees the
// ground: the fill's triangles cut into bands across the picture (narrower towards the
// horizon, where the ground recedes fastest), each point's texture coordinates the ground
// point seen there in yards (the units the materials' repeat matrices size), so that a
// material repeats at its real size, smaller farther away. Points at or above the horizon take
// those of the ground just below it. The input's own texture coordinates are not used.
PlanShapeGeometry ForeshortenedFill(const PlanShapeGeometry& flat, const PhotoCamera& camera);

}  // namespace caldrix
