#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Model;

// The placement an animated object carries for a kind that places one model: the model's
// root transform. Setting it writes the transform exactly (the identity move gives `start`
// back bit for bit, so a carried object returns to where it stood) and marks the model's
// bounds for recomputing. A model without a root part has the identity and takes nothing.
// UI thread only.
void GetModelRootMatrix(const Model& model, Matrix& out);
void SetModelRootMatrix(Model& model, const Matrix& start, const Matrix& move);

// A model's size kept in the proportions of its `natural` size: the width of `size` (at most
// `maxSize`) decides, unless the height or then the depth would pass `maxSize`, which then
// decides instead.
Point3 FitInProportion(const Point3& size, const Point3& natural, float maxSize);

}  // namespace caldrix
