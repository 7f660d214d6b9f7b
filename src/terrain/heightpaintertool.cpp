/*
 * Turns a mouse drag into one undoable height edit. Activate keeps the selected painter's handle
 * and grid size and adds an overlay object made for that grid to the scene. The mouse handlers
 * then share the cursor, the last stamp and dirty_: press and moves stamp the brush into the
 * overlay, and release lets the painter compute heights and mask from it and wraps them in a
 * command. The tick and scene handlers cancel the tool once painter, grid size or selection differ
 * from what Activate found.
 */
#include "terrain/heightpaintertool.h"

#include <cmath>
#include <vector>

#include "foundation/polylines/polylineframes.h"
#include "foundation/text/stringtable.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "scene/scene.h"
#include "terrain/heightpainter.h"
#include "terrain/heightpaintercmd.h"
#include "terrain/heightpainterregion.h"
#include "ui/uihost.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

constexpr int kPickMode = 2;
// "Chyba při čtení %s": a brush shape file that cannot be read.
constexpr uint32_t kToolReadErrorText = 7000;
// The brush outline at the cursor: a thin light line, a quarter opaque.
constexpr uint32_t kBrushOutlineColour = 0xFFFFFF40u;
// The help-bar texts of the brush modes 1 to 7.
constexpr uint32_t kModeHelpTexts[7] = {10046, 10047, 10063, 10064, 10048, 10049, 10050};

// The one selected painter with a brush mode, or null.
HeightPainter* SelectedPainter(Scene* scene) {
  if (!scene) return nullptr;
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, false);
  // With several objects selected there is no telling which one to paint, so that counts as no
  // painter.
  if (selected.size() != 1) return nullptr;
  auto* painter = dynamic_cast<HeightPainter*>(selected.front());
  return painter && painter->brushMode != HeightPainter::kModeNone ? painter : nullptr;
}

}  // namespace

HeightPainterTool::HeightPainterTool(int toolIndex) : Tool(toolIndex) {}

// Defined here because the header only forward-declares HeightPainterBrush, and unique_ptr needs
// the complete type to delete it.
HeightPainterTool::~HeightPainterTool() = default;

// Resolves the handle through the object table at each call instead of keeping a pointer. The
// event handlers must therefore test the result for null every time.
HeightPainter* HeightPainterTool::Painter() const {
  ObjectTable* table = GetObjectTable();
  return table && !painterRef_.IsNone()
             ? dynamic_cast<HeightPainter*>(table->ResolveObject(painterRef_))
             : nullptr;
}

bool HeightPainterTool::Activate() {
  // -1 equals no brush mode, so the first tick after activation resets the overlay's mask and
  // rebuilds the brush.
  lastMode_ = -1;
  stroking_ = false;
  HeightPainter* painter = SelectedPainter(scene());
  if (!painter) return false;
  painterRef_ = painter->handle;
  // The overlay is initialised for this grid size. OnTick compares against it and cancels when the
  // painter has been resized.
  gridSize_[0] = painter->gridWidth;
  gridSize_[1] = painter->gridHeight;
  ObjectTable* table = GetObjectTable();
  overlay_ =
      table ? dynamic_cast<HeightPainterRegion*>(table->CreateObject(HeightPainterRegion::TypeId))
            : nullptr;
  if (overlay_) {
    overlay_->InitFromPainter(*painter);
    if (Scene* s = scene()) s->AddObject(overlay_);
  }
  RebuildBrush(*painter);
  return Tool::Activate();
}

// Takes the overlay out of the scene before its deletion is queued. Clearing the pointer makes a
// second call do nothing and turns off the stamping code, which tests it.
void HeightPainterTool::RemoveOverlay() {
  if (!overlay_) return;
  if (Scene* s = scene()) s->RemoveObject(overlay_);
  if (ObjectTable* table = GetObjectTable()) table->QueueDelete(overlay_);
  overlay_ = nullptr;
}

void HeightPainterTool::Deactivate() {
  brush_.reset();
  RemoveOverlay();
  painterRef_ = ObjectRef{-1, 0};
  stroking_ = false;
  Tool::Deactivate();
}

std::string HeightPainterTool::GetHelpText() {
  HeightPainter* painter = SelectedPainter(scene());
  if (!painter) return {};
  // SelectedPainter has ruled out kModeNone, so the modes 1 to 7 map to the entries 0 to 6.
  return GetResString(kModeHelpTexts[painter->brushMode - 1]);
}

void HeightPainterTool::OnSceneChanged() {
  HeightPainter* painter = Painter();
  // Selecting another object, adding one to the selection or clearing the brush mode all make this
  // comparison fail and end the tool.
  if (!painter || SelectedPainter(scene()) != painter) {
    Cancel();
    return;
  }
  // The outline at the cursor follows a brush changed on the page.
  if (!stroking_) RebuildBrush(*painter);
}

void HeightPainterTool::OnTick() {
  HeightPainter* painter = Painter();
  if (!painter || painter->gridWidth != gridSize_[0] || painter->gridHeight != gridSize_[1] ||
      (painter->flags & Object::kInScene) == 0) {
    Cancel();
    return;
  }
  Tool::OnTick();
  // Resolved again because the base tick has run since the first lookup, and the earlier pointer
  // is not relied on after it.
  painter = Painter();
  if (!painter || stroking_ || !overlay_ || painter->brushMode == lastMode_) return;
  // Between strokes the overlay shows what the next stroke starts from.
  overlay_->ResetMask(painter);
  lastMode_ = painter->brushMode;
  RebuildBrush(*painter);
}

void HeightPainterTool::RebuildBrush(const HeightPainter& painter) {
  brush_ = std::make_unique<HeightPainterBrush>();
  if (painter.BuildBrush(*brush_)) {
    // Forgetting the refused name after a success means that the same file is reported again if it
    // fails later.
    refusedShape_.clear();
  } else if (painter.brushShape != refusedShape_) {
    refusedShape_ = painter.brushShape;
    ShowErrorById(kToolReadErrorText, painter.brushShape);
  }
}

void HeightPainterTool::MoveCursor(const Point3& picked, bool shiftHeld) {
  cursor_ = picked;
  // Bending works from the stroke's start, not from the last stamp. shiftMode_ is passed by
  // address so that the chosen direction outlasts this one move.
  if (stroking_ && shiftHeld) SnapTo45Degrees(shiftAnchor_, cursor_, &shiftMode_);
}

void HeightPainterTool::Render() {
  Tool::Render();
  View* v = view();
  if (!v || !brush_ || brush_->outline.empty()) return;
  ViewportHost* viewport = v->viewport();
  if (!viewport) return;
  const platform::Size size = viewport->ClientSize();
  const platform::Point at = viewport->ScreenToClient(GetHoverCursorPos());
  if (at.x < 0 || at.y < 0 || at.x >= size.width || at.y >= size.height) return;
  // The outline is relative to the brush centre, so a copy is shifted to the cursor. All its
  // points take the cursor's height, which draws the ring flat even over sloping ground.
  std::vector<Point3> ring = brush_->outline;
  for (Point3& p : ring) {
    p.x += cursor_.x;
    p.y = cursor_.y;
    p.z += cursor_.z;
  }
  SnapPassCanvas canvas;
  canvas.DrawPolyline(ring, true, kBrushOutlineColour);
}

void HeightPainterTool::UpdateCursor(WindowPoint point) {
  View* v = view();
  if (!v) return;
  // Starts from the present cursor, so a pick that writes no point leaves the cursor where it was.
  Point3 picked = cursor_;
  v->PickPoint(point, picked, kGroundPick, kPickMode);
  MoveCursor(picked, KeyHeld(platform::Vk::kShift));
}

bool HeightPainterTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  // The direction choice is cleared and the cursor taken before stroking_ is set, so Shift cannot
  // bend a new stroke's first point towards the anchor of the one before.
  shiftMode_ = -1;
  UpdateCursor(point);
  BeginCapture();
  stroking_ = true;
  shiftAnchor_ = lastStamp_ = cursor_;
  // An empty rectangle. OnLButtonUp makes a command only if stamping has given it a positive width
  // and depth.
  dirty_[0] = dirty_[1] = dirty_[2] = dirty_[3] = 0;
  HeightPainter* painter = Painter();
  if (painter && overlay_ && brush_) {
    // The brush follows the page's settings as they are when the stroke starts.
    RebuildBrush(*painter);
    overlay_->ResetMask(painter);
    overlay_->StampBrush(*brush_, cursor_, dirty_);
  }
  return true;
}

void HeightPainterTool::StampAlongStroke() {
  HeightPainter* painter = Painter();
  if (!painter || !overlay_ || !brush_) return;
  const float dx = cursor_.x - lastStamp_.x;
  const float dz = cursor_.z - lastStamp_.z;
  float distance = std::sqrt(dx * dx + dz * dz);
  const float spacing = painter->BrushSpacing();
  // The negated comparison also turns away NaN. An infinite distance must not reach the loop
  // below, since subtracting the spacing would never shrink it.
  if (!(distance > spacing) || !std::isfinite(distance)) return;
  const float ux = dx / distance;
  const float uz = dz / distance;
  // With a spacing of 2 and a distance of 7 this stamps at 2, 4 and 6. The rest of 1 is not
  // carried over, because lastStamp_ then moves on to the cursor.
  while (spacing <= distance) {
    lastStamp_.x += ux * spacing;
    lastStamp_.z += uz * spacing;
    overlay_->StampBrush(*brush_, {lastStamp_.x, 0.0f, lastStamp_.z}, dirty_);
    distance -= spacing;
  }
  lastStamp_ = cursor_;
}

bool HeightPainterTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  UpdateCursor(point);
  if (!stroking_) return false;
  StampAlongStroke();
  return true;
}

bool HeightPainterTool::OnLButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  UpdateCursor(point);
  if (!stroking_) return false;
  // Covers the way from the last mouse move to the release point before the stroke is evaluated.
  StampAlongStroke();
  EndCapture();
  stroking_ = false;
  HeightPainter* painter = Painter();
  if (painter && overlay_ && dirty_[0] < dirty_[2] && dirty_[1] < dirty_[3]) {
    std::vector<float> heights;
    std::vector<uint8_t> mask;
    painter->ComputeStroke(heights, mask, dirty_, *overlay_, painter->brushMode - 1);
    const int32_t name = painter->brushMode == HeightPainter::kModeErase ? kEraseName : kPaintName;
    ExecuteCommand(
        std::make_unique<HeightPainterCmd>(*painter, heights.data(), mask.data(), dirty_, name));
  }
  // Makes the next tick reset the mask, so the overlay starts again from the painter as the
  // command left it.
  lastMode_ = -1;
  return true;
}

}  // namespace caldrix
