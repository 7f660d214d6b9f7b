/*
 * Finds the objects under the pointer, changes the selection by click or rubber band, and drags
 * the selected objects through transform records. A press captures the mouse, arms the band and,
 * over a selected object, prepares the records. Once the pointer has left the dead zone, moves
 * stretch the band or, when there are records, begin and apply the transform. The release then
 * commits the records as one command or makes the selection, and Cancel reverts them. The flags
 * captured_, moved_, selectDragArmed_ and transforming_, with records_, tell the handlers which of
 * these is under way.
 */
#include "view/tools/transformtool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/layertable.h"
#include "objects/object.h"
#include "objects/transformobj.h"
#include "objects/transformobjcmd.h"
#include "objects/typeids.h"
#include "platform/input.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screensprite.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

// Everything a selection pick may meet (the bits are the scene ray test's).
constexpr int32_t kSelectPickMask = 0x7FFF0018;
// The help-bar texts of a locked object under the pointer.
constexpr uint32_t kLockedLayerText = 3527;
constexpr uint32_t kLockedByViewText = 3528;
constexpr uint32_t kInactiveLayerText = 3529;
// The per-kind filter's lock bit.
constexpr uint32_t kKindLockedBit = 0x20000;
// The margin around the frame of several objects, pixels at 96 dpi.
constexpr int kFrameMargin = 4;

// The first number handed out is 1, so 0 is left to mean an object without a number, as Deselect
// writes it.
int32_t selectionCounter = 0;

bool IsPoolPart(const Object& object) {
  const int32_t type = object.GetTypeId();
  return type == kPoolTypeId || type == kPoolSeatTypeId || type == kPoolStairsTypeId;
}

bool IsLowBand(uint32_t priority) {
  switch (priority >> 24) {
    case 0x01:
    case 0x02:
    case 0x04:
    case 0x05:
    case 0x06:
      return true;
    default:
      return false;
  }
}

// Bands 2 and 3 rank above the ground bands they would otherwise sit among.
uint32_t RankedPriority(uint32_t priority) {
  const uint32_t band = priority >> 24;
  // Only the top byte changes, so the order inside a band is kept: 0x02000010 becomes 0x07000010
  // and passes everything in bands 4 to 6.
  if (band == 0x02) return (priority & 0x00FFFFFFu) | 0x07000000u;
  if (band == 0x03) return (priority & 0x00FFFFFFu) | 0x08000000u;
  return priority;
}

// The hit list of the one pick under way, reached by the pick's callback.
struct PickContext {
  std::vector<PickHit>* hits = nullptr;
  const Object* terrain = nullptr;
};

PickHit* FindHit(std::vector<PickHit>& hits, const Object* object) {
  for (PickHit& hit : hits) {
    if (hit.object == object) return &hit;
  }
  return nullptr;
}

// Called for every hit the scene ray test accepts; keeps one hit per object and forgets the
// best hit so that the test goes on to every object along the ray.
void CollectPickHits(PickRecord& pick) {
  auto& context = *static_cast<PickContext*>(pick.userData);
  Object* object = pick.hitObject;
  const float distance = pick.bestDistance;
  const Point3 point = pick.hitPoint;
  pick.ClearHit();
  // The ground answers every ray; it is never an object to select.
  if (!object || object == context.terrain || object->IsTerrain()) return;
  std::vector<PickHit>& hits = *context.hits;
  // A member of a group stands for its outermost group, so one group gives one hit, with the
  // distance and point of the nearest member hit. A locked member is kept as itself and is then
  // counted as locked by PickObjectsAt.
  if (ResolveGroupRef(object->group) && !(object->flags & Object::kLocked)) {
    object = GetOutermostGroup(object);
    if (PickHit* known = FindHit(hits, object)) {
      if (distance < known->distance) {
        known->distance = distance;
        known->point = point;
      }
      return;
    }
  } else if (PickHit* known = FindHit(hits, object)) {
    if (!(distance < known->distance)) return;
    hits.erase(hits.begin() + (known - hits.data()));
  }
  PickHit hit;
  hit.object = object;
  hit.distance = distance;
  hit.point = point;
  hit.planObject = object->IsKindOf(kCadObjectTypeId);
  hit.poolPart = IsPoolPart(*object);
  hit.lowBand = !hit.planObject && !hit.poolPart && IsLowBand(object->GetRenderPriority());
  hits.push_back(hit);
}

View* SelectionView() { return View::Global(); }

Scene* SelectionScene() {
  View* view = SelectionView();
  return view ? view->host().GetScene() : nullptr;
}

void SelectWithNumber(Object* object) {
  object->SetSelected(true);
  object->SelectionOrder = NextSelectionOrder();
}

void Deselect(Object* object) {
  object->SetSelected(false);
  object->SelectionOrder = 0;
}

// The kind text of an object with its name and layer, or empty when the kind gives none.
std::string HoverText(Object& object) {
  // A kind text Plant, a name Oak and a layer Garden give Plant - Oak (Garden). An empty result
  // makes the hover show the tool's help instead.
  std::string name;
  int32_t textId = 0;
  object.GetDisplayName(name, textId, 0);
  if (textId == 0) return {};
  std::string text = GetResString(static_cast<uint32_t>(textId));
  if (!name.empty()) {
    // The list name replaces colour, texture and library names by their descriptions.
    std::string shown;
    int32_t listId = 0;
    object.GetListName(shown, listId, 0);
    text += " - ";
    text += shown.empty() ? name : shown;
  }
  if (object.IsLayered()) {
    const LayerTable& layers = GetSceneServices().GetLayerTable();
    if (layers.IsValidIndex(object.layer)) {
      text += " (";
      text += layers.layers[static_cast<size_t>(object.layer)].name;
      text += ")";
    }
  }
  return text;
}

std::string FormatLayerText(uint32_t id, const std::string& layerName) {
  return FillTextPlaceholder(GetResString(id), layerName);
}

}  // namespace

// True when a goes before b. Plan objects come first, a pool part precedes a low-band object, then
// the higher ranked priority wins and last the shorter distance. The order of the tests matters: a
// pool part in band 1 still goes before an ordinary object in band 6.
bool PickHitLess(const PickHit& a, const PickHit& b) {
  if (a.planObject != b.planObject) return a.planObject;
  if (a.poolPart && b.lowBand) return true;
  if (b.poolPart && a.lowBand) return false;
  const uint32_t pa = RankedPriority(a.object->GetRenderPriority());
  const uint32_t pb = RankedPriority(b.object->GetRenderPriority());
  if (pa != pb) return pa > pb;
  return a.distance < b.distance;
}

int32_t NextSelectionOrder() { return ++selectionCounter; }

// Fills hits with the unlocked objects under the pointer, best first; locked ones only show up in
// counts. Both outputs are reset before the view and scene are tested, so without either a caller
// gets an empty list and default counts.
void PickObjectsAt(WindowPoint point, std::vector<PickHit>& hits, PickCounts* counts) {
  hits.clear();
  PickCounts local;
  PickCounts& out = counts ? *counts : local;
  out = PickCounts{};
  View* view = SelectionView();
  Scene* scene = SelectionScene();
  if (!view || !scene) return;
  Point3 start;
  Point3 end;
  view->GetPickRay(point, start, end);
  PickContext context{&hits, scene->TerrainObject()};
  // The ground is never selected and its hits are dropped: the ray passes it over, which also
  // lets the walk end past the last object it can meet.
  PickRecord pick(start, end, kSelectPickMask, &context, &CollectPickHits, scene->TerrainObject());
  {
    // Outlines are picked within a tolerance measured on the screen through the current pass;
    // between frames that is not the view's, so the view's own pass (set up with its camera)
    // stands in while the ray is tested.
    RenderPass& viewPass = view->CurrentRecord().pass;
    const CurrentPassForReading screen(viewPass.ready ? &viewPass : CurrentPass());
    scene->RayTest(pick);
  }
  // Sorting comes before the locked hits are taken out, so that the first locked one met below is
  // the foremost, and its layer is the one reported.
  std::stable_sort(hits.begin(), hits.end(), PickHitLess);
  const LayerTable& layers = scene->layers;
  size_t kept = 0;
  for (const PickHit& hit : hits) {
    Object& object = *hit.object;
    if (object.flags & Object::kLocked) {
      if (out.locked++ == 0) {
        if (scene->GetTypeFilterEntry(object.GetTypeId()) & kKindLockedBit) {
          out.lockedLayer = -2;
        } else {
          out.lockedLayer = object.layer;
          // The layer's own lock takes precedence: an object is reported as shut out by the active
          // layer only when its layer is not locked itself.
          const bool layerLocked =
              layers.IsValidIndex(object.layer) && layers.layers[object.layer].locked;
          out.lockedByActiveLayer =
              !layerLocked && scene->disableInactiveLayers && object.layer != layers.current;
        }
      }
      continue;
    }
    if (object.IsSelected()) {
      ++out.selected;
    } else {
      ++out.unselected;
    }
    hits[kept++] = hit;
  }
  hits.resize(kept);
}

void ClickSelect(TransformTool& tool, WindowPoint point, bool additive) {
  Scene* scene = SelectionScene();
  if (!scene) return;
  std::vector<PickHit> hits;
  PickObjectsAt(point, hits, nullptr);
  const int n = static_cast<int>(hits.size());
  if (n == 0) {
    if (!additive) scene->ClearSelection();
    tool.cycling = false;
    return;
  }
  if (additive) {
    // Adding walks through the pile: with A, B and C under the pointer and A selected, repeated
    // clicks add B, then C, then let go of A once all are selected.
    auto unselected = std::find_if(hits.begin(), hits.end(),
                                   [](const PickHit& hit) { return !hit.object->IsSelected(); });
    if (unselected != hits.end()) {
      SelectWithNumber(unselected->object);
    } else {
      Deselect(hits.front().object);
    }
    tool.cycling = false;
    return;
  }
  if (n == 1) {
    scene->ClearSelection();
    SelectWithNumber(hits.front().object);
    tool.cycling = false;
    return;
  }
  int g = -1;
  for (int i = 0; i < n && g < 0; ++i) {
    if (hits[static_cast<size_t>(i)].object->IsSelected()) g = i;
  }
  bool cycle = false;
  // A click with the foremost hit selected starts a cycle. With A, B and C under the pointer and A
  // selected, clicks in place give B, C and then A again, since (2 + 1) % 3 is 0. lastClick is set
  // only here, so the dead zone is measured from the click at the front of the pile, not from the
  // latest one.
  if (g == 0) {
    tool.cycling = true;
    tool.lastClick = point;
    cycle = true;
  } else if (tool.cycling && std::abs(point.x - tool.lastClick.x) <= TransformTool::kDeadZone &&
             std::abs(point.y - tool.lastClick.y) <= TransformTool::kDeadZone) {
    if (g < 0) {
      scene->ClearSelection();
      SelectWithNumber(hits.front().object);
      tool.cycling = false;
    } else {
      cycle = true;
    }
  } else {
    tool.cycling = false;
    scene->ClearSelection();
    hits.front().object->SetSelected(true);
    for (int i = 1; i < n; ++i) Deselect(hits[static_cast<size_t>(i)].object);
    hits.front().object->SelectionOrder = NextSelectionOrder();
  }
  if (!cycle) return;
  // Whatever else is selected goes, so that one object at a time is shown.
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, false);
  for (Object* object : selected) {
    // The hits name a group and not its members, so a member would seem not to lie under the
    // pointer; it is passed over.
    if (ResolveGroupRef(object->group)) continue;
    const bool under = std::any_of(hits.begin(), hits.end(),
                                   [object](const PickHit& hit) { return hit.object == object; });
    if (!under) Deselect(object);
  }
  Deselect(hits[static_cast<size_t>(g)].object);
  SelectWithNumber(hits[static_cast<size_t>((g + 1) % n)].object);
}

void RubberBandSelect(const int rect[4], bool additive) {
  View* view = SelectionView();
  Scene* scene = SelectionScene();
  if (!view || !scene) return;
  std::vector<Object*> found;
  const PixelRect pixels{rect[0], rect[1], rect[2], rect[3]};
  scene->Objects().CollectObjectsInRect(view->CurrentRecord().pass, view->ViewKind(), pixels,
                                        found);
  if (additive) {
    for (Object* object : found) SelectWithNumber(object);
    return;
  }
  scene->ClearSelection();
  for (Object* object : found) object->SetSelected(true);
  scene->MarkSelectionChanged();
}

// ---- TransformTool ------------------------------------------------------------------------

TransformTool::TransformTool(int toolIndex) : SelectTool(toolIndex) {}

TransformTool::~TransformTool() = default;

bool TransformTool::ShiftDown() { return KeyHeld(Vk::kShift); }

bool TransformTool::ControlDown() { return KeyHeld(Vk::kControl); }

bool TransformTool::IsIdle() { return !selectDragArmed_ && !moved_ && !captured_; }

void TransformTool::SetSelectedCursor() { SetCursorEntry(kCursorArrow); }
void TransformTool::SetUnselectedCursor() { SetCursorEntry(kCursorArrow); }
void TransformTool::SetLockedCursor() { SetCursorEntry(kCursorLocked); }
void TransformTool::SetNoObjectCursor() { SetCursorEntry(kCursorArrow); }

Point3 TransformTool::GetObjectPivot(Object& object) { return object.GetPivot(); }

// The right and bottom edges are the last pixels inside: a drag from (10, 10) to (30, 20) gives
// {10, 10, 29, 19}. Without any width the right edge ends one below the left.
void TransformTool::BandRect(int out[4]) const {
  out[0] = std::min(dragOrigin_.x, point_.x);
  out[1] = std::min(dragOrigin_.y, point_.y);
  out[2] = std::max(dragOrigin_.x, point_.x) - 1;
  out[3] = std::max(dragOrigin_.y, point_.y) - 1;
}

bool TransformTool::HoverAndRubberBand(WindowPoint point) {
  Scene* s = scene();
  View* v = view();
  if (!s || !v) return captured_;
  std::vector<Object*> highlight;
  if (captured_) {
    if (!moved_) {
      // Both axes must stay within kDeadZone for the press to remain a click. Once moved_ is set,
      // coming back to the start does not undo it.
      if (std::abs(point.x - dragOrigin_.x) <= kDeadZone &&
          std::abs(point.y - dragOrigin_.y) <= kDeadZone) {
        return captured_;
      }
      moved_ = true;
    }
    if (selectDragArmed_) {
      int rect[4];
      BandRect(rect);
      std::vector<Object*> found;
      s->Objects().CollectObjectsInRect(v->CurrentRecord().pass, v->ViewKind(),
                                        PixelRect{rect[0], rect[1], rect[2], rect[3]}, found);
      for (Object* object : found) {
        if (!object->IsSelected()) highlight.push_back(object);
      }
    }
  } else {
    std::vector<PickHit> hits;
    PickCounts counts;
    PickObjectsAt(point, hits, &counts);
    // With Shift the selected hits are left out, so the hover highlights the object that a Shift
    // click would add.
    if (ShiftDown() || counts.selected == 0) {
      std::erase_if(hits, [](const PickHit& hit) { return hit.object->IsSelected(); });
    }
    ViewHost& host = v->host();
    const bool selectedUnder = std::any_of(hits.begin(), hits.end(),
                                           [](const PickHit& h) { return h.object->IsSelected(); });
    // A selected object anywhere in the pile decides the cursor, even behind an unselected one,
    // because a drag from here would transform the selection.
    if (selectedUnder) {
      SetSelectedCursor();
      host.ShowToolHelp();
    } else if (!hits.empty() && !hoverSuppressed_) {
      Object& object = *hits.front().object;
      highlight.push_back(&object);
      SetUnselectedCursor();
      const std::string text = HoverText(object);
      if (text.empty()) {
        host.ShowToolHelp();
      } else {
        host.SetHelpBarText(text);
      }
    } else if (counts.locked > 0) {
      SetLockedCursor();
      std::string layerName;
      if (s->layers.IsValidIndex(counts.lockedLayer))
        layerName = s->layers.layers[static_cast<size_t>(counts.lockedLayer)].name;
      if (counts.lockedByActiveLayer) {
        host.SetHelpBarText(FormatLayerText(kInactiveLayerText, layerName));
      } else if (counts.lockedLayer == -2) {
        host.SetHelpBarText(GetResString(kLockedByViewText));
      } else {
        host.SetHelpBarText(FormatLayerText(kLockedLayerText, layerName));
      }
    } else {
      SetNoObjectCursor();
      host.ShowToolHelp();
    }
  }
  s->HighlightObjects(highlight);
  return captured_;
}

bool TransformTool::OnMouseMove(WindowPoint point) {
  point_ = point;
  if (Tool::OnMouseMove(point)) return true;
  bool consumed = captured_;
  // HoverAndRubberBand is what sets moved_, so it has to run before the test below; once the
  // transform is going it is left out.
  if (!(captured_ && moved_ && transforming_)) consumed = HoverAndRubberBand(point);
  if (!moved_ || records_.empty()) return consumed;
  selectDragArmed_ = false;
  if (!transforming_) {
    OnTransformBegin();
    // The first step starts from the press, so it changes nothing.
    point_ = dragOrigin_;
    // Each BeginChange is answered by an EndChange in OnLButtonUp or Cancel, so it must run once
    // per drag, which transforming_ sees to.
    for (const std::unique_ptr<TransformObj>& record : records_) record->object->BeginChange();
  }
  for (const std::unique_ptr<TransformObj>& record : records_) {
    UpdateRecord(*record);
    record->Apply();
  }
  transforming_ = true;
  OnTransformUpdated();
  return true;
}

// Shifting the origin by the jump of a wrapped cursor lets the measured distance carry on across
// the wrap. The result grows as the pointer goes up, since y runs down: origin 200 and pointer 150
// give 50.
int TransformTool::WrappedDragRise() {
  View* v = view();
  if (v && v->viewport()) {
    const WindowPoint jump = v->viewport()->WrapCursor(point_);
    dragOrigin_.x += jump.x;
    dragOrigin_.y += jump.y;
  }
  return dragOrigin_.y - point_.y;
}

void TransformTool::PrepareRecords() {
  DestroyRecords();
  Scene* s = scene();
  if (!s) return;
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, false);
  Box3 box;
  Point3 pivot;
  for (Object* object : selected) {
    pivot = GetObjectPivot(*object);
    const Box3 own = object->GetBox3();
    if (!own.IsEmpty()) {
      box.AddPoint(own.Min());
      box.AddPoint(own.Max());
    }
    records_.push_back(CreateRecord(*object));
  }
  if (records_.empty()) return;
  // One object uses its own pivot, several the middle of their joint box: x ranges 0 to 2 and 6 to
  // 10 give a centre x of 5. pivot holds the last object's value and is therefore used only when
  // there is one. CreateRecord must not return null, as every record is written to next.
  centre_ = records_.size() == 1 ? pivot : (box.Min() + box.Max()) * 0.5f;
  for (const std::unique_ptr<TransformObj>& record : records_) record->center = centre_;
}

bool TransformTool::OnLButtonDown(WindowPoint point) {
  if (captured_) return true;
  point_ = point;
  const bool navigation = Tool::OnLButtonDown(point);
  if (!navigation && !captured_) {
    BeginCapture();
    selectDragArmed_ = true;
    moved_ = false;
  }
  DestroyRecords();
  // Without records a Shift drag stays a rubber band even when it starts on a selected object.
  if (ShiftDown()) return true;
  std::vector<PickHit> hits;
  PickCounts counts;
  PickObjectsAt(point, hits, &counts);
  if (counts.selected == 0) return true;
  // With several selected hits the last one in pick order, not the foremost, gives anchor_.
  for (const PickHit& hit : hits) {
    if (hit.object->IsSelected()) anchor_ = hit.point;
  }
  PrepareRecords();
  return true;
}

// The records pass to the command, so a caller must take what it needs from them first, as
// OnLButtonUp does with the objects. Without a host the command runs once and is dropped, which
// leaves no undo step.
void TransformTool::CommitRecords(int nameId, int mergeKind) {
  auto command = std::make_unique<TransformObjCmd>(nameId, std::move(records_), mergeKind);
  records_.clear();
  if (UiHost* host = GetUiHost()) {
    host->ExecuteCommand(std::move(command));
  } else {
    command->Do();
  }
}

bool TransformTool::OnLButtonUp(WindowPoint point) {
  point_ = point;
  if (captured_ && !records_.empty() && transforming_) {
    OnTransformEnd();
    std::vector<Object*> objects;
    for (const std::unique_ptr<TransformObj>& record : records_) objects.push_back(record->object);
    CommitRecords(records_.front()->GetTextId(), Cmd::kMergeNone);
    for (Object* object : objects) object->EndChange();
    transforming_ = false;
  }
  DestroyRecords();
  return SelectButtonUp(point);
}

bool TransformTool::SelectButtonUp(WindowPoint point) {
  if (Tool::OnLButtonUp(point)) return true;
  if (!captured_) return false;
  EndCapture();
  Scene* s = scene();
  if (selectDragArmed_ && s) {
    const bool additive = ShiftDown() || ControlDown();
    std::vector<Object*> previous;
    s->GetSelectedObjects(previous, true);
    if (moved_) {
      int rect[4];
      BandRect(rect);
      RubberBandSelect(rect, additive);
    } else {
      ClickSelect(*this, point, additive);
    }
    s->RecordSelectionChange(previous);
  }
  selectDragArmed_ = false;
  moved_ = false;
  return true;
}

bool TransformTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  // Return leads to EnterValues in every tool of this class except slot 5. During a drag the key
  // is used up without effect. When EnterValues returns false the records stay uncommitted until
  // the next press or preparation drops them.
  if (toolIndex_ == 5 || virtualKey != Vk::kReturn) return false;
  if (captured_ || transforming_) return true;
  PrepareRecords();
  if (records_.empty()) return true;
  if (EnterValues(records_, 0)) CommitRecords(GetCommandId(), Cmd::kMergeNone);
  return true;
}

void TransformTool::Cancel() {
  // Here the changes are closed before the records revert, while OnLButtonUp closes them after the
  // commit. transforming_ is already false when OnTransformEnd runs, whereas after a release it is
  // still true, so an override can tell the two apart.
  if (captured_ && !records_.empty() && transforming_) {
    for (const std::unique_ptr<TransformObj>& record : records_) {
      record->object->EndChange();
      record->Revert();
    }
    transforming_ = false;
    OnTransformEnd();
  }
  DestroyRecords();
  Tool::Cancel();
  selectDragArmed_ = false;
  moved_ = false;
}

void TransformTool::OnTick() {
  Tool::OnTick();
  if (dragKind_ != kDragNone) {
    selectDragArmed_ = false;
    if (Scene* s = scene()) s->ClearHighlight();
  }
}

void TransformTool::UpdateSelectionBounds() {
  // Starting inverted lets the first bounds replace all four values and leaves the rectangle empty
  // when nothing is counted.
  selectionRect_[0] = selectionRect_[1] = 9999999.0f;
  selectionRect_[2] = selectionRect_[3] = -9999999.0f;
  selectionBox_ = Box3{};
  Scene* s = scene();
  View* v = view();
  if (!s || !v) return;
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, false);
  int counted = 0;
  for (Object* object : selected) {
    if (ResolveGroupRef(object->group) || (object->flags & Object::kHidden)) continue;
    if (!transforming_ && object->GetDirtyBits() != 0) continue;
    const Box3 own = object->GetBox3();
    if (!own.IsEmpty()) {
      selectionBox_.AddPoint(own.Min());
      selectionBox_.AddPoint(own.Max());
    }
    // During a transform only the 3D box is kept up to date; the screen rectangle stays empty and
    // Render draws no frame.
    if (transforming_) continue;
    const Box2 rect = object->GetPlanBounds(v->CurrentRecord().pass);
    if (rect.IsEmpty()) continue;
    selectionRect_[0] = std::min(selectionRect_[0], rect.minX);
    selectionRect_[1] = std::min(selectionRect_[1], rect.minY);
    selectionRect_[2] = std::max(selectionRect_[2], rect.maxX);
    selectionRect_[3] = std::max(selectionRect_[3], rect.maxY);
    ++counted;
  }
  if (counted > 1) {
    // Only a frame around several objects gets the margin: at scale 1, ranges 10 to 20 and 40 to
    // 60 give 6 to 64.
    const float margin = static_cast<float>(kFrameMargin) * UiScaleFactor();
    selectionRect_[0] -= margin;
    selectionRect_[1] -= margin;
    selectionRect_[2] += margin;
    selectionRect_[3] += margin;
  }
}

void DrawSelectionBand(WindowPoint origin, WindowPoint cursor) {
  View* v = SelectionView();
  if (!v || !v->viewport()) return;
  const platform::Size size = v->viewport()->ClientSize();
  Box2 rect;
  // Clamped to the client area: in a window 800 wide a drag from x 700 to 900 draws 700 to 800,
  // with a half width of 50. With no width or height the fill is skipped, but the outline is still
  // drawn.
  rect.minX = static_cast<float>(std::max(0, std::min(origin.x, cursor.x)));
  rect.minY = static_cast<float>(std::max(0, std::min(origin.y, cursor.y)));
  rect.maxX = static_cast<float>(std::min(size.width, std::max(origin.x, cursor.x)));
  rect.maxY = static_cast<float>(std::min(size.height, std::max(origin.y, cursor.y)));
  const float halfWidth = (rect.maxX - rect.minX) / 2.0f;
  const float halfHeight = (rect.maxY - rect.minY) / 2.0f;
  if (halfWidth > 0.0f && halfHeight > 0.0f) {
    const Texture* fill = GetDefaultTexture(kSelRectTexture);
    DrawScreenSprite({rect.minX + halfWidth, rect.minY + halfHeight}, fill ? fill->view : nullptr,
                     halfWidth, halfHeight, 0xFFFFFFFFu, 0.0f, kSpriteInOrder);
  }
  DrawRubberBandRect(rect);
}

void TransformTool::DrawRubberBand() {
  Tool::Render();
  if (selectDragArmed_ && captured_ && moved_) DrawSelectionBand(dragOrigin_, point_);
}

void TransformTool::Render() {
  DrawRubberBand();
  // Runs on every render, even during a transform, so that selectionBox_ follows the objects as
  // they change.
  UpdateSelectionBounds();
  if (transforming_ || SelectionRectEmpty()) return;
  Box2 rect;
  rect.minX = selectionRect_[0];
  rect.minY = selectionRect_[1];
  rect.maxX = selectionRect_[2];
  rect.maxY = selectionRect_[3];
  DrawRubberBandRect(rect);
}

}  // namespace caldrix
