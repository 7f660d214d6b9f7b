/*
 * Turns the selected points about the vertical axis through a pivot. A drag computes one angle per
 * step, which ComputeTransform makes into a matrix and Render displays, while a typed angle goes
 * to PrepareAboutCentre as a bare rotation.
 */
#include "view/tools/subrotatetool.h"

#include <cmath>

#include "scene/scene.h"
#include "view/tools/rotatedlg.h"

namespace caldrix {

namespace {

// Smaller typed angles change nothing.
constexpr float kNeutralAngle = 1e-5f;

}  // namespace

bool SubRotateTool::Activate() {
  if (Scene* s = scene()) s->SetShowTangentHandles(false);
  return SubTransformTool::Activate();
}

void SubRotateTool::Deactivate() {
  // Undoes the hiding done in Activate, so the two calls must stay paired.
  if (Scene* s = scene()) s->SetShowTangentHandles(true);
  EndCapture();
}

void SubRotateTool::Render() {
  SubTransformTool::Render();
  if (dragging_ && !records_.empty()) RotateTool::DrawAngleFeedback(pivot_, drag_.lastAngle);
}

Matrix SubRotateTool::ComputeTransform(Object& /*object*/) {
  // One angle per drag step, shared by every record.
  if (angleStep_ != dragStep_) {
    RotateTool::ComputeDragAngle(drag_, dragOrigin_, point_, pivot_);
    angleStep_ = dragStep_;
  }
  Matrix move = Matrix::Identity;
  // RotateY turns about the origin, so the pivot is moved there first and back afterwards.
  move.Translate(-pivot_);
  move.RotateY(drag_.lastAngle);
  move.Translate(pivot_);
  return move;
}

bool SubRotateTool::EditRecordsNumerically(SubObjectUndoList& records) {
  RotateDlg dialog;
  if (dialog.DoModal() != RotateDlg::kOk) return false;
  const float angle = dialog.GetAngle();
  if (std::fabs(angle) < kNeutralAngle) return false;
  Matrix turn = Matrix::Identity;
  // Negated because the stored angle has the opposite sign to the one shown.
  turn.RotateY(-angle);
  PrepareAboutCentre(records, turn);
  return true;
}

}  // namespace caldrix
