/*
 * Previews a new ruler origin by writing it straight into the settings, then turns the preview
 * into a command on a click. Activate remembers the origin it finds, OnTick overwrites the setting
 * with the picked point, and RenderOn draws its guides from that same setting. Commit restores the
 * remembered value first, because the command takes its previous origin from the setting when it
 * is built.
 */
#include "view/tools/setrulerorigintool.h"

#include <memory>

#include "persist/settings.h"
#include "ui/uihost.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/setrulerorigincmd.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// The cursor-table entry of the tool.
constexpr int kRulerCursor = 3;

}  // namespace

Settings* SetRulerOriginTool::settings() {
  View* v = view();
  return v ? v->host().GetSettings() : nullptr;
}

bool SetRulerOriginTool::Activate() {
  Tool::Activate();
  if (Settings* s = settings()) remembered_ = s->RulerOrigin;
  snap_.Reset();
  return true;
}

void SetRulerOriginTool::Deactivate() {
  snap_.Reset();
  EndCapture();
}

void SetRulerOriginTool::SetCursor() { SetCursorEntry(kRulerCursor); }

void SetRulerOriginTool::OnTick() {
  Tool::OnTick();
  View* v = view();
  if (!v) return;
  // Another program took the focus: the tool gives way.
  if (!v->host().IsActive()) {
    Cancel();
    return;
  }
  Settings* s = settings();
  if (!s) return;
  Point3 picked;
  v->PickPoint(point_, picked, &snap_, 0, View::kPickMode);
  s->RulerOrigin = picked;
}

void SetRulerOriginTool::Render() {
  Tool::Render();
  SnapPassCanvas canvas;
  RenderOn(canvas);
}

void SetRulerOriginTool::RenderOn(SnapCanvas& canvas) {
  snap_.Render(canvas, point_.x, point_.y);
  const Settings* s = settings();
  View* v = view();
  if (!s || !v) return;
  const Point3& o = s->RulerOrigin;
  const uint32_t colour = v->ViewKind() == View::kPlan ? s->PlanAddShapeColor : s->AddShapeColor;
  // The guides cross at the origin's x and z but lie at height 0, whatever its y is.
  canvas.DrawPolyline({{o.x, 0.0f, -kGuideReach}, {o.x, 0.0f, kGuideReach}}, false, colour);
  canvas.DrawPolyline({{-kGuideReach, 0.0f, o.z}, {kGuideReach, 0.0f, o.z}}, false, colour);
}

bool SetRulerOriginTool::OnLButtonDown(WindowPoint point) {
  if (Tool::OnLButtonDown(point)) return true;
  Commit();
  return true;
}

bool SetRulerOriginTool::OnRButtonDown(WindowPoint point) {
  point_ = point;
  Commit();
  return true;
}

// Commits the point the last tick stored; no new pick is made here. The tool ends through Cancel
// whether or not a command was made.
void SetRulerOriginTool::Commit() {
  EndCapture();
  if (Settings* s = settings()) {
    // The previewed origin goes back, so that the command records the whole move.
    const Point3 clicked = s->RulerOrigin;
    s->RulerOrigin = remembered_;
    auto command =
        std::make_unique<SetRulerOriginCmd>(*s, SetRulerOriginCmd::kToolStringId, clicked, 0.0f);
    // For an unchanged point the command is dropped, and the setting already holds the remembered
    // origin again.
    if (!command->unchanged()) {
      if (UiHost* host = GetUiHost()) {
        host->ExecuteCommand(std::move(command));
      } else {
        // Without a UI host the move still takes effect, applied directly.
        command->Do();
      }
    }
  }
  Cancel();
}

}  // namespace caldrix
