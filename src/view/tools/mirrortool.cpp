/*
 * Builds a mirror axis from picked or typed points and pastes a reflected copy of the selection.
 * Mouse handlers let the base tool act first, then Pick refreshes current_ and AddAxisPoint
 * appends it to axis_; the second point triggers Execute. Activation and deactivation both clear
 * axis_ and the snap state, so no half-built axis survives a tool change.
 */
#include "view/tools/mirrortool.h"

#include "foundation/math/angles.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {
using platform::Vk;
}  // namespace

MirrorTool::MirrorTool() : Tool(kToolIndex) { snap_.includeSelected = true; }

// The order matters: p0 goes to the origin, the axis is turned so that the plane's normal lies
// along x, x is negated, and the turn and shift are undone in reverse. For an axis parallel to z
// through x = 10, a point at x = 13 lands at x = 7.
Matrix MirrorTool::ReflectionAcross(const Point3& p0, const Point3& p1) {
  const float a = GetHeadingXZ(p1 - p0) + static_cast<float>(kPi / 2.0);
  Matrix m;
  m.TranslateXYZ(-p0.x, -p0.y, -p0.z);
  m.RotateY(-a);
  m.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  m.RotateY(a);
  m.TranslateXYZ(p0.x, p0.y, p0.z);
  return m;
}

bool MirrorTool::Activate() {
  axis_.clear();
  snap_.Reset();
  return Tool::Activate();
}

void MirrorTool::Deactivate() {
  axis_.clear();
  snap_.Reset();
  EndCapture();
}

void MirrorTool::SetCursor() { SetCursorEntry(kCursor); }

void MirrorTool::Pick(WindowPoint point) {
  View* v = view();
  if (!v) return;
  v->PickPoint(point, current_, &snap_, View::kGroundMask, View::kPickMode);
  const bool shift = v->viewport() && v->viewport()->IsKeyDown(Vk::kShift);
  // The 45-degree constraint comes after the snapping and so has the last word on the position. It
  // needs a first axis point to measure from.
  if (shift && !axis_.empty()) current_ = ConstrainTo45(axis_.back(), current_);
}

bool MirrorTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  SetCursor();
  Pick(point);
  return true;
}

bool MirrorTool::OnLButtonDown(WindowPoint point) {
  if (!Tool::OnLButtonDown(point)) {
    Pick(point);
    AddAxisPoint(current_);
  }
  return true;
}

// A right-button release the base does not use sets a point just as a left press does.
bool MirrorTool::OnRButtonUp(WindowPoint point) {
  if (!Tool::OnRButtonUp(point)) {
    Pick(point);
    AddAxisPoint(current_);
  }
  return true;
}

bool MirrorTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  if (virtualKey == Vk::kBack) {
    if (!axis_.empty()) axis_.pop_back();
    return true;
  }
  if (virtualKey == Vk::kReturn) {
    // A typed point is relative to the first one, so without it Enter is swallowed and does
    // nothing.
    if (axis_.empty()) return true;
    Point3 typed = current_;
    if (TypeNextPoint(axis_.back(), typed)) {
      current_ = typed;
      AddAxisPoint(typed);
    }
    return true;
  }
  return false;
}

void MirrorTool::AddAxisPoint(const Point3& point) {
  // A second click on the same spot (a double click) makes no zero-length axis.
  if (!axis_.empty() && ScreenDistance2(point, axis_.back()) < SamePointRadius2()) return;
  axis_.push_back(point);
  if (axis_.size() >= 2) Execute();
}

// Needs two points in axis_. The capture ends before the checks, so it is released even when
// nothing can be mirrored.
void MirrorTool::Execute() {
  EndCapture();
  Scene* s = scene();
  View* v = view();
  if (!s || !v || s->SubObjectMode()) return;
  const Matrix reflection = ReflectionAcross(axis_[0], axis_[1]);
  WaitCursor wait;
  v->host().BeginWaitCursor();
  // The copies travel through the selection format in memory, as a copy and paste would.
  DynMemStream written;
  if (s->WriteSelection(written)) {
    MemStream block;
    block.Attach(static_cast<const void*>(written.bytes().data()), written.bytes().size(),
                 TextMode::kDetect);
    s->InsertObjects(block, {}, false, &reflection);
  }
  v->host().EndWaitCursor();
}

void MirrorTool::Render() {
  SnapPassCanvas canvas;
  RenderOn(canvas);
  Tool::Render();
}

void MirrorTool::RenderOn(SnapCanvas& canvas) {
  View* v = view();
  DrawPointLine(canvas, axis_, current_, v ? v->host().GetSettings() : nullptr);
  snap_.Render(canvas, point_.x, point_.y);
}

}  // namespace caldrix
