/*
 * Gathers the clicked points of a dimension and turns the preview into the placed object, leaving
 * cursor tracking and the meaning of each point to the derived tool.
 */
#include "annotation/pointdimtool.h"

#include "plan/cadobject.h"

namespace caldrix {

AddPointDimTool::~AddPointDimTool() = default;

void AddPointDimTool::RestoreSelection() {
  CreateTool::RestoreSelection();
  preview_.Discard();
  ResetPoints();
}

void AddPointDimTool::Deactivate() {
  ResetPoints();
  CreateTool::Deactivate();
}

bool AddPointDimTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) UpdatePreview();
  return true;
}

bool AddPointDimTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  TrackCursor();
  AddPoint(cursor_);
  return true;
}

void AddPointDimTool::TypeNextDimPoint() {
  Point3 typed = cursor_;
  // Needs at least one point already placed, because back() on an empty list is undefined.
  if (TypeNextPoint(points_.back(), typed)) AddPoint(typed);
}

bool AddPointDimTool::CommitPreview() {
  // The points are dropped even when there is no preview to commit.
  points_.clear();
  auto* made = dynamic_cast<CadObject*>(preview_.Release());
  if (!made) return false;
  made->AssignRenderPriority();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix
