/*
 * Gathers two ground points, asks for their real distance and runs the command that scales the
 * overlays. Activate fixes the targets from the selection; mouse moves update current_, and clicks
 * or a typed entry pass through AddPoint, which calls Finish at the second point. Finish shows the
 * dialog, calls Resize when it is confirmed and then cancels the tool in every case.
 */
#include "drawing/resizeoverlaytool.h"

#include <cmath>
#include <memory>

#include "drawing/overlay.h"
#include "drawing/resizeoverlaycmd.h"
#include "drawing/resizeoverlaydlg.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

constexpr float kSameGroundPosition = 1e-5f;

}  // namespace

// The overlays to scale are part of the selection, so selected objects are left out of snapping.
ResizeOverlayTool::ResizeOverlayTool() : Tool(kToolIndex) { snap_.includeSelected = false; }

ResizeOverlayTool::~ResizeOverlayTool() = default;

// Height is ignored: (0, 0, 0) and (36, 50, 48) are 60 apart.
float ResizeOverlayTool::GroundDistance(const Point3& a, const Point3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

bool ResizeOverlayTool::Resize(const std::vector<Object*>& targets, const Point3& a,
                               const Point3& b, float typed) {
  const float measured = GroundDistance(a, b);
  // Written as a negated comparison so that a distance that is not a number is refused as well.
  if (!(measured >= kSameGroundPosition)) {
    ShowMessageById(kSamePointMessage, MessageKind::kWarning);
    return false;
  }
  ExecuteCommand(std::make_unique<ResizeOverlayCmd>(targets, typed, measured));
  return true;
}

bool ResizeOverlayTool::Activate() {
  points_.clear();
  targets_.clear();
  snap_.Reset();
  if (Scene* s = scene()) {
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, false);
    for (Object* object : selected)
      if (object->IsKindOf(Overlay::TypeId)) targets_.push_back(object);
  }
  return Tool::Activate();
}

void ResizeOverlayTool::Deactivate() {
  points_.clear();
  targets_.clear();
  snap_.Reset();
  EndCapture();
}

void ResizeOverlayTool::SetCursor() { SetCursorEntry(kCursor); }

void ResizeOverlayTool::Pick(WindowPoint point) {
  View* v = view();
  if (!v) return;
  v->PickPoint(point, current_, &snap_, View::kGroundMask, View::kPickMode);
  const bool shift = v->viewport() && v->viewport()->IsKeyDown(Vk::kShift);
  // Applied after the pick, so the constraint to the first point has the last word over a snapped
  // position.
  if (shift && !points_.empty()) current_ = ConstrainTo45(points_.back(), current_);
}

void ResizeOverlayTool::Track(WindowPoint point) { Pick(point); }

bool ResizeOverlayTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  SetCursor();
  Track(point);
  return true;
}

bool ResizeOverlayTool::OnLButtonDown(WindowPoint point) {
  if (!Tool::OnLButtonDown(point)) {
    // Picks again at the click itself, so the point does not depend on an earlier mouse move. A
    // click the base tool has handled adds no point.
    Pick(point);
    AddPoint(current_);
  }
  return true;
}

// Releasing the right button places a point just as pressing the left one does.
bool ResizeOverlayTool::OnRButtonUp(WindowPoint point) {
  if (!Tool::OnRButtonUp(point)) {
    Pick(point);
    AddPoint(current_);
  }
  return true;
}

bool ResizeOverlayTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  // The key counts as handled even with no point to take back.
  if (virtualKey == Vk::kBack) {
    if (!points_.empty()) points_.pop_back();
    return true;
  }
  if (virtualKey == Vk::kReturn) {
    // A typed angle and distance need a first point to start from, so Enter does nothing before
    // there is one.
    if (points_.empty()) return true;
    Point3 typed = current_;
    if (TypeNextPoint(points_.back(), typed)) {
      current_ = typed;
      AddPoint(typed);
    }
    return true;
  }
  return false;
}

void ResizeOverlayTool::AddPoint(const Point3& point) {
  // A second click on the same spot (a double click) is no second point.
  if (!points_.empty() && ScreenDistance2(point, points_.back()) < SamePointRadius2()) return;
  points_.push_back(point);
  if (points_.size() >= 2) Finish();
}

void ResizeOverlayTool::Finish() {
  EndCapture();
  // The points and targets are copied before the modal dialog opens, because Deactivate clears
  // both lists and the values are still needed after it closes.
  const Point3 a = points_[0];
  const Point3 b = points_[1];
  const std::vector<Object*> targets = targets_;
  const float measured = GroundDistance(a, b);
  // Points apart on the screen can still share x and z, one above the other. They are caught here
  // so that the dialog does not open for a distance that cannot be scaled from.
  if (measured < kSameGroundPosition) {
    ShowMessageById(kSamePointMessage, MessageKind::kWarning);
  } else {
    ResizeOverlayDlg dialog(measured);
    if (dialog.DoModal() == ResizeOverlayDlg::kOk) Resize(targets, a, b, dialog.GetDistance());
  }
  Cancel();
}

void ResizeOverlayTool::Render() {
  SnapPassCanvas canvas;
  RenderOn(canvas);
  Tool::Render();
}

void ResizeOverlayTool::RenderOn(SnapCanvas& canvas) {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  DrawPointLine(canvas, points_, current_, settings);
  // The measured distance while the second point is placed.
  if (settings && settings->AutoDim && !points_.empty())
    DrawSegmentLengths(canvas, *settings, {points_.back(), current_}, true, kLabelSettingsColour,
                       0.0f, nullptr, 0.0f, false);
  snap_.Render(canvas, point_.x, point_.y);
}

}  // namespace caldrix
