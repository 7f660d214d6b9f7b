/*
 * Ties a drag to the mouse capture: the press takes it, moves call Drag while it is held, and the
 * release gives it back. The base tool sees button and move events first.
 */
#include "view/tools/navdragtool.h"

namespace caldrix {

bool NavDragTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  BeginCapture();
  return true;
}

bool NavDragTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  if (!captured_ || !view()) return false;
  Drag();
  return true;
}

bool NavDragTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  if (!captured_) return false;
  EndCapture();
  return true;
}

bool NavDragTool::OnMouseWheel(WindowPoint screenPoint, int delta) {
  // False reports the wheel as unhandled during a drag.
  return captured_ ? false : Tool::OnMouseWheel(screenPoint, delta);
}

bool NavDragTool::ScrollByKeys() { return captured_ ? false : Tool::ScrollByKeys(); }

}  // namespace caldrix
