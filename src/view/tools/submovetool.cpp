#include "view/tools/submovetool.h"

#include "view/view.h"

namespace caldrix {

Matrix SubMoveTool::ComputeTransform(Object& /*object*/) {
  // One translation per drag step, shared by every record.
  if (deltaStep_ != dragStep_) {
    deltaStep_ = dragStep_;
    if (View* v = view()) {
      v->DragOnPlane(delta_, point_, anchorPos_, startDragPoint_, currentDragPoint_, dragPlane_,
                     !transforming_);
    }
  }
  Matrix move = Matrix::Identity;
  move.Translate(delta_);
  return move;
}

}  // namespace caldrix
