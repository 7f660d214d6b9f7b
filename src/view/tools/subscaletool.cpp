/*
 * Scales the selected points about a pivot by the rise of the drag or by a typed percentage,
 * sharing the drag formula, dialog and feedback label of the object scale tool.
 */
#include "view/tools/subscaletool.h"

#include <cmath>

#include "view/tools/scaledlg.h"
#include "view/tools/scaletool.h"

namespace caldrix {

namespace {

// Typed factors nearer to 1 change nothing.
constexpr float kNeutralFactor = 1e-5f;

}  // namespace

void SubScaleTool::Render() {
  SubTransformTool::Render();
  if (dragging_ && !records_.empty()) ScaleTool::DrawScaleFeedback(pivot_, factor_);
}

Matrix SubScaleTool::ComputeTransform(Object& /*object*/) {
  const int rise = dragOrigin_.y - point_.y;
  const float raw = 1.0f + static_cast<float>(rise) / ScaleTool::kPixelsPerUnit;
  // The label has its own lower limit, separate from the one FactorOfRise puts on the matrix.
  factor_ = raw > kMinShownFactor ? raw : kMinShownFactor;
  const float s = ScaleTool::FactorOfRise(rise);
  Matrix move = Matrix::Identity;
  // With the pivot moved to the origin, a rise of 150 pixels gives factor 3 and takes a point from
  // 10 to 30 units away.
  move.Translate(-pivot_);
  move.ScaleXYZ(s, s, s);
  move.Translate(pivot_);
  return move;
}

bool SubScaleTool::EditRecordsNumerically(SubObjectUndoList& records) {
  ScaleDlg dialog;
  if (dialog.DoModal() != ScaleDlg::kOk) return false;
  const float f = dialog.GetFactor();
  // A typed 100% returns false before the records are touched.
  if (std::fabs(f - 1.0f) < kNeutralFactor) return false;
  Matrix scale = Matrix::Identity;
  scale.ScaleXYZ(f, f, f);
  PrepareAboutCentre(records, scale);
  return true;
}

}  // namespace caldrix
