/*
 * Hands the drag's points and the saved camera to the view, which zooms.
 */
#include "view/tools/zoomtool.h"

#include "view/view.h"

namespace caldrix {

void ZoomTool::SetCursor() { SetCursorEntry(kCursorZoom); }

void ZoomTool::Drag() {
  view()->ZoomDrag(point_, dragOrigin_, dragAnchor_, savedEye_, savedTarget_);
}

}  // namespace caldrix
