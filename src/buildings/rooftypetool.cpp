/*
 * Draws the base tool first, then the highlight with `ctrl` fixed to false.
 */
#include "buildings/rooftypetool.h"

#include "view/snap/snappasscanvas.h"

namespace caldrix {

void RoofTypeTool::Render() {
  Tool::Render();
  SnapPassCanvas canvas;
  RenderOn(canvas, false);
}

}  // namespace caldrix
