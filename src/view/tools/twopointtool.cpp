/*
 * Passes mouse input to the TwoPointEntry and the finished pair to FinishTwoPoints. The base class
 * sees each move and click first, and the entry gets only those it leaves.
 */
#include "view/tools/twopointtool.h"

#include "foundation/log.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

bool AddTwoPointTool::Activate() {
  entry_.Reset();
  return CreateTool::Activate();
}

void AddTwoPointTool::Deactivate() {
  entry_.Reset();
  CreateTool::Deactivate();
}

void AddTwoPointTool::Render() {
  SnapPassCanvas canvas;
  entry_.Render(canvas);
  CreateTool::Render();
}

bool AddTwoPointTool::OnMouseMove(WindowPoint point) {
  if (!Tool::OnMouseMove(point)) entry_.Track(point, snap_, GetPickMask());
  return true;
}

bool AddTwoPointTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  if (!entry_.Click(point, snap_, GetPickMask())) return true;
  const Point3 a = entry_.first();
  const Point3 b = entry_.current();
  // Changes nothing after CommitTwoPointObject, which has already reset the entry; it serves tools
  // that answer true without it.
  if (FinishTwoPoints(a, b)) entry_.Reset();
  return true;
}

bool AddTwoPointTool::CommitTwoPointObject(Object* made, const char* refusal) {
  if (!made) {
    LogMessage("%s", refusal);
    return false;
  }
  // Cleared before Commit, so that code running during the commit finds no pending points.
  entry_.Reset();
  Commit(made, GetCommandId());
  return true;
}

}  // namespace caldrix
