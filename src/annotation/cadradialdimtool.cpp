/*
 * Collects the points of a radial dimension, previews it and commits it at the third point. The
 * order in points_ is circle point, centre, leader end, whereas SetupFromDefaults takes the centre
 * first. TrackCursor finds the snapped cursor, UpdatePreview feeds it to an existing preview, and
 * AddPoint stores it. An arc snapped at the first click fills two entries at once, and arcTaken_
 * then makes Render draw that arc's circle instead of the guides.
 */
#include "annotation/cadradialdimtool.h"

#include <cmath>

#include "annotation/cadradialdim.h"
#include "foundation/curves/arcs.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint3.h"
#include "objects/object.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "render/shaders/interface/screensprite.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "ui/dpiscale.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snapengine.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

using platform::Vk;

constexpr const char* kGuideTexture = "data\\ui\\litline.dds";
constexpr float kGuideWidth = 2.0f;
constexpr uint32_t kGuideColour = 0xFFFFFFFFu;
constexpr uint32_t kTakenArcColour = 0xC0FFFFFFu;
constexpr int kCircleSamples = 8;

Settings* RadialToolSettings() {
  View* v = View::Global();
  return v ? v->host().GetSettings() : nullptr;
}

std::vector<Point3> CircleAbout(const Point3& centre, float radius) {
  std::vector<Point3> circle;
  BuildArcPolyline(centre, circle, 0.0f, 2.0f * kPiF, radius, kCircleSamples);
  return circle;
}

}  // namespace

AddCadRadialDimTool::~AddCadRadialDimTool() = default;

int32_t AddCadRadialDimTool::GetObjectTypeId() { return CadRadialDim::TypeId; }

std::vector<Prop>& AddCadRadialDimTool::GetDefaultProps() { return KindTemplate<CadRadialDim>(); }

// Clearing arcsCollected_ makes the next TrackCursor without points gather the arcs again.
void AddCadRadialDimTool::ResetPoints() {
  points_.clear();
  arcs_.clear();
  arcsCollected_ = false;
  arcTaken_ = false;
}

void AddCadRadialDimTool::SetCursor() { SetCursorEntry(kCursorEntry); }

void AddCadRadialDimTool::CollectArcs() {
  arcs_.clear();
  // Set before the checks, so a missing scene or view leaves an empty list that isn't retried on
  // every cursor move.
  arcsCollected_ = true;
  Scene* s = scene();
  View* v = view();
  if (!s || !v) return;
  s->Objects().DrawShapeHandles(v->ViewKind(), false,
                                [this](Object& object) { object.ListArcs(arcs_, true); });
}

void AddCadRadialDimTool::AddSnapCandidates(SnapEngine& snap) {
  // Arcs matter to the circle point alone; the centre and the leader end get no arc candidates
  // from here.
  if (!points_.empty()) return;
  for (const ArcRecord& arc : arcs_) snap.AddCandidate(arc.centre, arc.radius, arc.start, arc.end);
}

void AddCadRadialDimTool::TrackCursor() {
  View* v = view();
  if (!v) return;
  Point3 under;
  v->PickPoint(point_, under, 0, View::kPickMode);
  if (points_.empty()) {
    if (!arcsCollected_) CollectArcs();
    // The first point always looks for arcs, even with snapping off; the settings are given
    // back exactly as they were.
    Settings* settings = RadialToolSettings();
    // The settings object is changed in place for one SnapPoint call, so both values are saved
    // first. With snapping off the call sees kSnapArc alone; with it on, the user's kinds plus
    // kSnapArc.
    const bool enabled = settings && settings->SnapEnabled;
    const uint32_t kinds = settings ? settings->SnapTypes : 0u;
    if (settings) {
      settings->SnapEnabled = true;
      settings->SnapTypes = (enabled ? kinds : 0u) | kSnapArc;
    }
    cursor_ = ToPoint3(snap_.SnapPoint(ToDPoint3(under), ToDPoint3(under), kSnapLockNone,
                                       settings ? static_cast<int>(settings->SnapTypes) : kSnapArc,
                                       true));
    if (settings) {
      settings->SnapEnabled = enabled;
      settings->SnapTypes = kinds;
    }
    return;
  }
  // Later points snap relative to the last placed point, while Shift measures its direction from
  // the first.
  cursor_ = ToPoint3(
      snap_.SnapPoint(ToDPoint3(points_.back()), ToDPoint3(under), kSnapLockNone, -1, true));
  if (KeyHeld(Vk::kShift)) cursor_ = ConstrainTo45(points_.front(), cursor_);
}

void AddCadRadialDimTool::UpdatePreview() {
  if (!armed()) return;
  // With three points placed the leader end is fixed, so the preview no longer follows the mouse.
  if (points_.size() >= 3)
    cursor_ = points_[2];
  else
    TrackCursor();
  if (!preview_.get()) return;
  Point3 c, p1;
  // Hovering over an arc before the first click already previews its radius: the centre is the
  // arc's, and both the circle point and the leader end lie at the cursor.
  if (snap_.bestKind() == kSnapArc && points_.size() < 2 && !arcTaken_) {
    c = ToPoint3(snap_.arcCentre());
    p1 = cursor_;
  } else if (points_.size() < 2) {
    c = p1 = points_.empty() ? cursor_ : points_[0];
  } else {
    c = points_[1];
    p1 = points_[0];
  }
  const Point3 p2 = cursor_;
  preview_.Update(GetObjectTypeId(), [&](Object& object) {
    if (auto* dim = dynamic_cast<CadRadialDim*>(&object))
      dim->SetupFromDefaults(c, p1, p2, GetDefaultProps());
  });
}

// Reads points_[0] without a check, so at least one point must be placed. AddPoint calls it with
// two or three.
void AddCadRadialDimTool::ShowPreview() {
  const Point3 c = points_.size() > 1 ? points_[1] : points_[0];
  const Point3 p1 = points_[0];
  const Point3 p2 = points_.size() > 2 ? points_[2] : cursor_;
  preview_.Update(GetObjectTypeId(), [&](Object& object) {
    if (auto* dim = dynamic_cast<CadRadialDim*>(&object))
      dim->SetupFromDefaults(c, p1, p2, GetDefaultProps());
  });
}

void AddCadRadialDimTool::AddPoint(const Point3& cursor) {
  cursor_ = cursor;
  if (points_.empty() && snap_.bestKind() == kSnapArc) {
    arcTaken_ = true;
    arcCentre_ = ToPoint3(snap_.arcCentre());
    arcRadius_ = static_cast<float>(snap_.arcRadius());
    // Circle point first, then centre, the same order as two separate clicks, so the next click is
    // the leader end.
    points_.push_back(cursor_);
    points_.push_back(arcCentre_);
    ShowPreview();
    return;
  }
  if (points_.size() == 1) {
    // A second click too close to the first is ignored, which keeps a double click from making a
    // tiny radius. At scale 1 the limit is 7 * 7 = 49: a distance of 6 (36) is refused and 7 (49)
    // is accepted.
    const float least = kLeastClickDistance * std::max(1.0f, UiScaleFactor());
    if (ScreenDistance2(cursor_, points_[0]) < static_cast<int64_t>(std::lround(least * least)))
      return;
  }
  points_.push_back(cursor_);
  if (points_.size() < 2) return;
  ShowPreview();
  // A failed commit returns here and leaves the arc state as it was; after a successful one the
  // arcs are collected anew.
  if (points_.size() < 3 || !CommitPreview()) return;
  arcTaken_ = false;
  arcsCollected_ = false;
}

void AddCadRadialDimTool::OnTick() {
  CreateTool::OnTick();
  // Taking points back below what the preview needs takes the preview away.
  if (preview_.get() && points_.size() < 2) preview_.Discard();
}

void AddCadRadialDimTool::Render() {
  SnapPassCanvas canvas;
  if (arcTaken_) {
    canvas.DrawWidePolyline(CircleAbout(arcCentre_, arcRadius_), true, kGuideWidth, kGuideTexture,
                            kTakenArcColour);
  } else if (armed()) {
    if (!points_.empty()) {
      // Until the centre is placed, the cursor serves as the centre, so the circle grows and
      // shrinks with the mouse. The radius is taken in plan: a gap of 3 in x and 4 in z gives 5,
      // whatever the height difference.
      const Point3 centre = points_.size() > 1 ? points_[1] : cursor_;
      const Point3 gap = points_[0] - centre;
      canvas.DrawWidePolyline(CircleAbout(centre, std::sqrt(gap.x * gap.x + gap.z * gap.z)), true,
                              kGuideWidth, kGuideTexture, kGuideColour);
      canvas.DrawWidePolyline({points_[0], centre}, false, kGuideWidth, kGuideTexture,
                              kGuideColour);
      if (const Settings* settings = RadialToolSettings())
        DrawSegmentLengths(canvas, *settings, {points_[0], centre}, true, kLabelSettingsColour,
                           0.0f, nullptr, 0.0f, false);
    }
    for (const Point3& p : points_) DrawControlPointMarker(p, 0.0f);
    DrawControlPointMarker(cursor_, 0.0f);
  }
  CreateTool::Render();
}

// The base tool gets the key first. Backspace and Enter count as handled even when there is no
// point to remove or to continue from.
bool AddCadRadialDimTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  if (virtualKey == Vk::kBack) {
    if (!points_.empty()) points_.pop_back();
    if (points_.empty()) arcTaken_ = false;
    return true;
  }
  if (virtualKey != Vk::kReturn) return false;
  if (!points_.empty()) TypeNextDimPoint();
  return true;
}

}  // namespace caldrix
