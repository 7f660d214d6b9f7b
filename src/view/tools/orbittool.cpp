/*
 * Turns a left drag in a perspective view into orbit steps, each computed from the drag's origin
 * and the saved eye and target, not from the step before.
 */
#include "view/tools/orbittool.h"

#include "view/view.h"

namespace caldrix {

void OrbitTool::SetCursor() { SetCursorEntry(kCursorOrbit); }

bool OrbitTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  View* v = view();
  if (v && v->ViewKind() == View::kPerspective) BeginCapture();
  return true;
}

bool OrbitTool::SupportsView(int viewKind) { return viewKind == View::kPerspective; }

void OrbitTool::Drag() { view()->OrbitDrag(point_, dragOrigin_, savedEye_, savedTarget_); }

}  // namespace caldrix
