/*
 * Turns mouse input into changes of the scene's sub-selection. A press captures the mouse, moves
 * beyond the dead zone make it a band, and the release applies the band or a click and records the
 * difference from the selection read just before. Hover moves run the same pick as a click, so the
 * cursor and the insertion marker foretell what a click would do. Derived tools share captured_,
 * buttonDown_ and dragging_ and steer the code here through them: a drag whose buttonDown_ was
 * cleared shows no band and selects nothing on release.
 */
#include "view/tools/subselecttool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "platform/input.h"
#include "scene/commands/insertsubobjectcmd.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"
#include "view/tools/transformtool.h"
#include "view/view.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

// A pick's best distance before any hit.
constexpr float kNoHit = PickRecord::kNoValue;

// Takes every hit an object offers, not only the nearest: each lands in the list and the
// record forgets it, so that the next offer is accepted too.
void CollectSubObjectHit(PickRecord& pick) {
  // The cast is unchecked, so this callback fits only a record whose user data is a vector of
  // SubObjectHit, as PickSubObjects sets it up.
  auto& hits = *static_cast<std::vector<SubObjectHit>*>(pick.userData);
  hits.push_back({pick.hitObject, pick.subObjectId, pick.bestDistance, pick.hitPoint});
  pick.bestDistance = kNoHit;
}

// Hidden and locked objects offer nothing; only the selected objects' points are edited.
bool Pickable(Object& object) {
  return (object.flags & (Object::kHidden | Object::kLocked)) == 0 && object.IsSelected();
}

}  // namespace

SubSelectTool::SubSelectTool(int toolIndex) : Tool(toolIndex) {}

SubSelectTool::~SubSelectTool() = default;

bool SubSelectTool::ShiftDown() { return KeyHeld(Vk::kShift); }

bool SubSelectTool::ControlDown() { return KeyHeld(Vk::kControl); }

// Shift is tested first and so beats both Ctrl and the scene's switch.
bool SubSelectTool::InsertMode() {
  if (ShiftDown()) return false;
  Scene* s = scene();
  return (s && s->InsertPointsMode()) || ControlDown();
}

bool SubSelectTool::CanTransformSubObjects(Object& object) {
  return object.AllowsPointDrag() || object.HasPointHeights();
}

bool SubSelectTool::Activate() {
  // Render follows the object pointers in this list, so entries from an earlier use must not
  // survive into a new activation.
  bandHits_.clear();
  return Tool::Activate();
}

// All three flags count: a derived tool may clear buttonDown_ at the press, and until the drag
// starts captured_ alone then tells that a gesture is running.
bool SubSelectTool::IsIdle() { return !buttonDown_ && !dragging_ && !captured_; }

bool SubSelectTool::CanFinish() { return !captured_ && !buttonDown_ && !dragging_; }

void SubSelectTool::SetCursorOverSelected() { SetCursorEntry(kCursorPoints); }
void SubSelectTool::SetCursorOverUnselected() { SetCursorEntry(kCursorPoints); }
void SubSelectTool::SetCursorOverNothing() { SetCursorEntry(kCursorPoints); }

void SubSelectTool::PickSubObjects(WindowPoint point, std::vector<SubObjectHit>& hits,
                                   int* selected, int* unselected, bool* segmentHit,
                                   bool trySegments) {
  // The outputs are reset before the early return, so without a view or a scene the caller reads
  // zero counts and no hits.
  hits.clear();
  if (selected) *selected = 0;
  if (unselected) *unselected = 0;
  if (segmentHit) *segmentHit = false;
  View* v = view();
  Scene* s = scene();
  ScreenView screen;
  if (!v || !s || !GetSnapEnvironment().GetScreenView(screen)) return;
  Point3 start;
  Point3 end;
  v->GetPickRay(point, start, end);
  PickRecord pick(start, end, 0, &hits, &CollectSubObjectHit);
  {
    ObjectListBatch batch(s->Objects());
    const std::vector<Object*>& order = s->Objects().UpdateOrder();
    // The loop does not stop at a hit. The list therefore follows the update order, and its first
    // entry need not be the nearest.
    for (size_t i = 0; i < order.size(); ++i) {
      if (Pickable(*order[i])) order[i]->PickSubObjectHandles(pick, screen);
    }
    // Segments are tried only after every object failed to offer a point, so a point always wins
    // over the segment it lies on, even one of another object.
    if (hits.empty() && trySegments) {
      for (size_t i = 0; i < order.size(); ++i) {
        if (Pickable(*order[i])) order[i]->PickSubObjectSegments(pick, screen);
      }
      if (segmentHit && !hits.empty()) *segmentHit = true;
    }
  }
  for (const SubObjectHit& hit : hits) {
    const bool on = hit.object->IsSubObjectSelected(hit.id);
    if (on && selected) ++*selected;
    if (!on && unselected) ++*unselected;
  }
}

// Unlike PickSubObjects this uses no callback, so the record keeps its hit and the loop ends at
// the first object that has one. An earlier object in the list wins over a nearer one further
// down.
bool SubSelectTool::PickInsertPosition(WindowPoint point, bool commit) {
  insertHover_ = false;
  View* v = view();
  Scene* s = scene();
  ScreenView screen;
  if (!v || !s || !GetSnapEnvironment().GetScreenView(screen)) return false;
  Point3 start;
  Point3 end;
  v->GetPickRay(point, start, end);
  PickRecord pick(start, end, 0);
  {
    ObjectListBatch batch(s->Objects());
    const std::vector<Object*>& order = s->Objects().UpdateOrder();
    for (size_t i = 0; i < order.size() && !pick.hit; ++i) {
      if (Pickable(*order[i])) order[i]->PickSubObjectPoints(pick, screen);
    }
  }
  if (!pick.hit || pick.subObjectId == SubObjectId::kNone) return pick.hit;
  if (commit) {
    // The host takes ownership of the command. Without a host the command runs once here and is
    // destroyed at the end of the block.
    auto command =
        std::make_unique<InsertSubObjectCmd>(*s, pick.hitObject, pick.subObjectId, pick.hitPoint);
    if (UiHost* host = GetUiHost()) {
      host->ExecuteCommand(std::move(command));
    } else {
      command->Do();
    }
    return true;
  }
  insertHover_ = true;
  insertPos_ = pick.hitPoint;
  Point2 projected;
  ProjectToScreen(insertPos_, projected, screen.viewRect, screen.viewProjection);
  insertScreenPos_ = {static_cast<int>(std::lround(projected.x)),
                      static_cast<int>(std::lround(projected.y))};
  return true;
}

// In insert mode segments are not tried, so a click on the bare outline yields no hits and goes on
// to the insertion.
bool SubSelectTool::ClickSelect(WindowPoint point, bool shift, bool insertMode) {
  Scene* s = scene();
  if (!s) return false;
  std::vector<SubObjectHit> hits;
  bool segment = false;
  PickSubObjects(point, hits, nullptr, nullptr, &segment, !insertMode);
  segmentHit_ = segment;
  if (hits.empty()) {
    // This returns before anything is cleared, so an insert click that finds no outline leaves the
    // selection alone, while a plain click on nothing empties it.
    if (insertMode) return PickInsertPosition(point, true);
    if (!shift) s->ClearSubSelection(nullptr);
    return false;
  }
  if (!shift) s->ClearSubSelection(nullptr);
  // Of several points lying on top of each other insert mode takes the first in the list; an
  // ordinary click takes them all.
  if (insertMode) hits.resize(1);
  for (const SubObjectHit& hit : hits) {
    // A Shift click toggles a point; the ends of a segment are only ever added.
    const bool state = shift && !segment ? !hit.object->IsSubObjectSelected(hit.id) : true;
    hit.object->SelectSubObject(hit.id, state);
  }
  return false;
}

void SubSelectTool::CollectBand(std::vector<SubObjectEntry>& out) {
  out.clear();
  View* v = view();
  Scene* s = scene();
  if (!v || !s) return;
  // The corners are sorted, so the drag direction does not matter: from x 10 to 50 or from 50 to
  // 10, the rectangle runs from 10 to 49.
  const PixelRect rect{std::min(point_.x, dragOrigin_.x), std::min(point_.y, dragOrigin_.y),
                       std::max(point_.x, dragOrigin_.x) - 1,
                       std::max(point_.y, dragOrigin_.y) - 1};
  s->Objects().CollectSubObjectsInRect(v->CurrentRecord().pass, v->ViewKind(), rect, out);
}

bool SubSelectTool::OnMouseMove(WindowPoint point) {
  point_ = point;
  if (Tool::OnMouseMove(point)) return true;
  if (captured_) {
    if (!dragging_) {
      // Both axes must stay within the limit: an offset of (2, 2) is still a click, (3, 0) starts
      // a drag. Once dragging_ is set, moving back to the press does not undo it.
      if (std::abs(point.x - dragOrigin_.x) <= kDeadZone &&
          std::abs(point.y - dragOrigin_.y) <= kDeadZone) {
        bandHits_.clear();
        return true;
      }
      dragging_ = true;
    }
    // Only a band shows what it would select; a drag that moves points has no band.
    if (buttonDown_) {
      CollectBand(bandHits_);
    } else {
      bandHits_.clear();
    }
    return true;
  }
  insertHover_ = false;
  segmentHit_ = false;
  bandHits_.clear();
  const bool insert = InsertMode();
  if (!ShiftDown()) {
    std::vector<SubObjectHit> hits;
    int selected = 0;
    int unselected = 0;
    bool segment = false;
    PickSubObjects(point, hits, &selected, &unselected, &segment, !insert);
    segmentHit_ = segment;
    // A single object that refuses transforms makes the whole pick count as nothing for the
    // cursor, even when other hits could move.
    const bool frozen = std::any_of(hits.begin(), hits.end(), [](const SubObjectHit& hit) {
      return !CanTransformSubObjects(*hit.object);
    });
    // One selected hit is enough: with one selected and two unselected points under the pointer,
    // the cursor for selected points shows.
    if (!frozen && selected > 0) {
      SetCursorOverSelected();
      return false;
    }
    if (!frozen && unselected > 0) {
      SetCursorOverUnselected();
      return false;
    }
  }
  if (insert && PickInsertPosition(point, false)) {
    SetCursorEntry(kCursorInsert);
  } else {
    SetCursorOverNothing();
  }
  return false;
}

bool SubSelectTool::OnLButtonDown(WindowPoint point) {
  point_ = point;
  if (Tool::OnLButtonDown(point) || captured_) return true;
  BeginCapture();
  buttonDown_ = true;
  dragging_ = false;
  bandHits_.clear();
  return true;
}

bool SubSelectTool::OnLButtonUp(WindowPoint point) {
  point_ = point;
  if (Tool::OnLButtonUp(point)) return true;
  if (!captured_) return false;
  EndCapture();
  Scene* s = scene();
  if (buttonDown_ && s && s->SubObjectMode()) {
    // Shift and the insert mode are read at the release, so the keys held then decide, not those
    // held at the press.
    const bool shift = ShiftDown();
    const bool insert = InsertMode();
    std::vector<SubObjectEntry> before;
    s->GetSelectedSubObjects(before);
    if (dragging_) {
      std::vector<SubObjectEntry> band;
      CollectBand(band);
      if (shift) {
        for (const SubObjectEntry& entry : band) entry.object->SelectSubObject(entry.id, true);
      } else {
        // Without Shift the band replaces the selection, so an empty band deselects everything.
        s->ClearSubSelection(nullptr);
        s->AddSubSelection(band);
      }
    } else if (ClickSelect(point, shift, insert)) {
      // The insertion renumbered the points: compare against the outline as it is now.
      s->GetSelectedSubObjects(before);
    }
    s->RecordSubSelectionChange(before);
  }
  buttonDown_ = false;
  dragging_ = false;
  bandHits_.clear();
  return true;
}

void SubSelectTool::Cancel() {
  Tool::Cancel();
  buttonDown_ = false;
  dragging_ = false;
  bandHits_.clear();
}

void SubSelectTool::Render() {
  Tool::Render();
  if (buttonDown_ && captured_ && dragging_) DrawSelectionBand(dragOrigin_, point_);
  // Each object draws its listed points at once, in the order the objects first appear.
  std::vector<SubObjectEntry> own;
  std::vector<Object*> drawn;
  for (const SubObjectEntry& entry : bandHits_) {
    // Later entries of an object already drawn are skipped. With entries A1, B4, A2 the first
    // round draws A with 1 and 2, the second draws B with 4, and the third does nothing.
    if (std::find(drawn.begin(), drawn.end(), entry.object) != drawn.end()) continue;
    drawn.push_back(entry.object);
    own.clear();
    for (const SubObjectEntry& other : bandHits_) {
      if (other.object == entry.object) own.push_back(other);
    }
    entry.object->DrawSubObjectMarkers(own);
  }
  if (insertHover_) {
    SnapPassCanvas canvas;
    DrawPointMarker(canvas, insertPos_);
  }
}

}  // namespace caldrix
