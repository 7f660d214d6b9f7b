/*
 * Pans from the drag's origin and saved camera, not step by step.
 */
#include "view/tools/pantool.h"

#include "view/view.h"

namespace caldrix {

void PanTool::SetCursor() { SetCursorEntry(kCursorPan); }

void PanTool::Drag() { view()->PanDrag(point_, dragOrigin_, savedEye_, savedTarget_); }

}  // namespace caldrix
