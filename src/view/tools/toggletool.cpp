/*
 * Finds the outline edge of a selected object under the cursor, highlights it, and turns a left
 * press on it into a command. The target list is rebuilt on activation and after a scene change,
 * and each tick and press picks against it anew. A pick leaves an object and edge pair that the
 * cursor choice, the highlight and the toggle read. That pair holds a raw pointer, so it is
 * cleared before the targets are rebuilt.
 */
#include "view/tools/toggletool.h"

#include <memory>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polyline.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "outline/shapesubobjectinfo.h"
#include "platform/input.h"
#include "scene/commands/setshapedatacmd.h"
#include "scene/commands/togglesubobjectdatacmd.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

// Every object kind, no terrain; a mesh pick without the selection's box fallbacks.
constexpr int32_t kPickMask = 0x7fff0000;
constexpr int32_t kPickMode = 1;
// The vertical ray that asks the object for the edge at an outline point.
constexpr float kEdgeRayHeight = 1.0f;

}  // namespace

bool ToggleTool::CtrlDown() {
  View* v = view();
  return v && v->viewport() && v->viewport()->IsKeyDown(platform::Vk::kControl);
}

void ToggleTool::ClearHover() {
  hoveredObject_ = nullptr;
  hoveredEdge_ = -1;
}

void ToggleTool::RebuildTargets() {
  targets_.clear();
  Scene* s = scene();
  if (!s) return;
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, true);
  for (Object* object : selected) {
    if (object->IsSelected() && AcceptsType(object->GetTypeId())) targets_.push_back(object);
  }
}

bool ToggleTool::Activate() {
  ClearHover();
  RebuildTargets();
  return Tool::Activate();
}

void ToggleTool::OnSceneChanged() {
  ClearHover();
  RebuildTargets();
  if (targets_.empty()) Cancel();
}

void ToggleTool::OnTick() {
  // The base runs first because it may call OnSceneChanged, so the hover below is picked against
  // the current targets.
  Tool::OnTick();
  // The highlight follows the view even while the mouse rests.
  UpdateHover(point_);
}

void ToggleTool::UpdateHover(WindowPoint point) { HoverEdgeAt(point, nullptr); }

void ToggleTool::HoverEdgeAt(WindowPoint point, float* along) {
  ClearHover();
  View* v = view();
  if (!v || targets_.empty()) return;
  Point3 nearPoint, farPoint;
  v->GetPickRay(point, nearPoint, farPoint);
  PickRecord pick(nearPoint, farPoint, kPickMask, nullptr, nullptr, nullptr, kPickMode);
  // Only the targets take part: an object in front that is not one never hides an edge, and
  // its own edges are never found.
  for (Object* target : targets_) target->Pick(pick);
  if (!pick.hit || !pick.hitObject) return;
  Object* object = pick.hitObject;
  Shape* shape = object->GetShape();
  if (!shape) return;
  Point3 onOutline;
  // A result at or above kNoValue means the outline gave no nearest point, and the hover stays
  // empty.
  if (shape->outline.FindNearestPoint(pick.hitPoint, &onOutline, nullptr, along) >=
      Polyline::kNoValue) {
    return;
  }
  PickRecord edge(onOutline, onOutline + Point3{0.0f, kEdgeRayHeight, 0.0f}, kPickMask, nullptr,
                  nullptr, nullptr, kPickMode);
  object->PickEdge(edge);
  if (!edge.hit) return;
  // Both fields are set together, after the last check, so a non-null object comes with the edge
  // that PickEdge found.
  hoveredObject_ = object;
  hoveredEdge_ = edge.subObjectId;
}

bool ToggleTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  // The move does not pick again: the cursor follows the hover left by the last tick or press.
  if (hoveredObject_) {
    SetHoverCursor();
  } else {
    SetIdleCursor();
  }
  return true;
}

bool ToggleTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  // The last tick may have picked at another point, so the press picks at its own point before
  // anything is toggled.
  UpdateHover(point);
  if (hoveredObject_) ToggleEdge(CtrlDown());
  return true;
}

bool ToggleTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  if (!captured_) return false;
  EndCapture();
  return true;
}

void ToggleTool::Render() {
  Tool::Render();
  SnapPassCanvas canvas;
  RenderOn(canvas, CtrlDown());
}

void ToggleTool::RenderOn(SnapCanvas& canvas, bool ctrl) {
  if (!hoveredObject_) return;
  Shape* shape = hoveredObject_->GetShape();
  if (!shape) return;
  std::vector<std::vector<Point3>> runs;
  if (ctrl) {
    shape->outline.GetDrawRuns(runs, true);
  } else {
    shape->outline.GetSegmentRuns(hoveredEdge_, runs);
  }
  for (const std::vector<Point3>& run : runs) {
    canvas.DrawWidePolyline(run, false, kHighlightWidth, {}, kHighlightColour);
  }
}

void ToggleTool::ToggleEdgeData(int32_t dataSlot, int commandId, bool ctrl) {
  if (!hoveredObject_) return;
  if (!ctrl) {
    ExecuteCommand(std::make_unique<ToggleSubObjectDataCmd>(
        SubObjectEntry{hoveredObject_, hoveredEdge_}, dataSlot, commandId));
    return;
  }
  const std::unique_ptr<ShapeSubObjectInfo> info(hoveredObject_->NewSubObjectInfo(hoveredEdge_));
  // An edge without info counts as 0, which is off. The command then gives the whole outline the
  // opposite of the clicked value, whatever its other edges hold.
  const float clicked = info ? info->point.data[dataSlot] : 0.0f;
  ExecuteCommand(std::make_unique<SetShapeDataCmd>(
      hoveredObject_, dataSlot, SetShapeDataCmd::OppositeOf(clicked), commandId));
}

}  // namespace caldrix
