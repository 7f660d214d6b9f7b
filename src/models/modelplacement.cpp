/*
 * Reads and writes a model's placement through its root part, and computes sizes that keep a
 * model's natural proportions under an upper limit.
 */
#include "models/modelplacement.h"

#include <algorithm>

#include "models/model.h"
#include "models/modelpart.h"

namespace caldrix {

void GetModelRootMatrix(const Model& model, Matrix& out) {
  const ModelPart* root = model.Root();
  out = root ? root->local : Matrix::Identity;
}

void SetModelRootMatrix(Model& model, const Matrix& start, const Matrix& move) {
  ModelPart* root = model.Root();
  if (!root) return;
  // Built from `start` rather than the current transform, so repeated calls during one drag do not
  // add up.
  root->local = move == Matrix::Identity ? start : MatrixProduct(start, move);
  model.MarkDirty();
}

Point3 FitInProportion(const Point3& size, const Point3& natural, float maxSize) {
  const float width = std::min(size.x, maxSize);
  const float k = width / natural.x;
  Point3 fitted{width, k * natural.y, k * natural.z};
  if (fitted.y > maxSize) {
    const float f = maxSize / natural.y;
    fitted = {f * natural.x, maxSize, f * natural.z};
  }
  // With natural 1 x 2 x 4, width 2 and limit 5, the first step gives 2 x 4 x 8; the depth is too
  // large, so f = 1.25 and the result is 1.25 x 2.5 x 5.
  if (fitted.z > maxSize) {
    const float f = maxSize / natural.z;
    fitted = {f * natural.x, f * natural.y, maxSize};
  }
  return fitted;
}

}  // namespace caldrix
