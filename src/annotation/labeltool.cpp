/*
 * Draws a label through a live preview object that becomes the label itself. Adding a point
 * creates it if there is none, each tick sets it up again from the placed points and the cursor,
 * and finishing releases it, asks for its text and commits it. Removing the last remaining point,
 * restoring the selection or deactivating the tool discards it.
 */
#include "annotation/labeltool.h"

#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "plan/cadobject.h"
#include "render/shaders/interface/screensprite.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

AddLabelTool::~AddLabelTool() = default;

int32_t AddLabelTool::GetPointType() {
  return static_cast<int32_t>(GetPropValueFloat(GetDefaultProps(), kind_.pointTypeRow, 0.0f));
}

void AddLabelTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(0, 0.0f);
}

void AddLabelTool::UpdatePreview(bool final) {
  if (!preview_.get() || !armed()) return;
  std::vector<Point3> points = points_;
  std::vector<int32_t> types = pointTypes_;
  // The cursor serves as a provisional last point with the currently set type; the final update
  // leaves it out, so the label ends on placed points.
  if (!final && current_.x != kUnset) {
    points.push_back(current_);
    types.push_back(GetPointType());
  }
  SetUpLabel(*preview_.get(), points, types);
}

void AddLabelTool::OnPointAdded() {
  if (preview_.get()) return;
  preview_.Create(GetObjectTypeId(), [this](Object& label) {
    std::vector<Point3> points = points_;
    std::vector<int32_t> types = pointTypes_;
    points.push_back(current_);
    types.push_back(GetPointType());
    SetUpLabel(label, points, types);
  });
}

void AddLabelTool::OnTick() {
  AddShapeTool::OnTick();
  UpdatePreview(false);
}

void AddLabelTool::Render() {
  // The cursor marker sorts over the plan like the snapping marks.
  constexpr float kMarkerOrder = 0.0f;
  if (!preview_.get() && current_.x != kUnset) DrawControlPointMarker(current_, kMarkerOrder);
  SnapPassCanvas canvas;
  snap_.Render(canvas, point_.x, point_.y);
  Tool::Render();
}

void AddLabelTool::RemoveLastPoint() {
  AddShapeTool::RemoveLastPoint();
  if (points_.empty()) preview_.Discard();
}

void AddLabelTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  preview_.Discard();
  ClearPoints();
}

void AddLabelTool::Deactivate() {
  preview_.Discard();
  AddShapeTool::Deactivate();
}

void AddLabelTool::Finish(bool /*closed*/) {
  // Too few points leave everything as it is, so drawing can go on.
  if (points_.size() < 2 || !preview_.get()) return;
  // Labels lie on the ground.
  for (Point3& p : points_) p.y = 0.0f;
  // Must follow the flattening and precede the release, because it writes the final points into
  // the object preview_ still holds.
  UpdatePreview(true);
  Object* made = preview_.Release();
  ClearPoints();
  if (!made) return;
  // The editor is modal: the view must not keep the mouse while it is open.
  EndCapture();
  if (!AskText(*made)) {
    // The label was released from preview_, so discarding the preview would no longer remove it;
    // it is queued for deletion here.
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(made);
    Cancel();
    return;
  }
  if (auto* cad = dynamic_cast<CadObject*>(made)) cad->AssignRenderPriority();
  Commit(made, GetCommandId());
}

}  // namespace caldrix
