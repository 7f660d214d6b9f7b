#include "models/modelplacement.h"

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
  root->local = move == Matrix::Identity ? start : MatrixProduct(start, move);
  model.MarkDirty();
}

}  // namespace caldrix
