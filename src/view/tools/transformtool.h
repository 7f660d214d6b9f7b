#pragma once

#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/transformobj.h"
#include "view/tools/selecttool.h"

namespace caldrix {

class Object;

// One object met by a selection pick.
struct PickHit {
  Object* object = nullptr;
  // Along the pick ray.
  float distance = 0.0f;
  Point3 point;
  // A plan drawing object.
  bool planObject = false;
  // A pool, pool seat or pool stairs.
  bool poolPart = false;
  // Render band 0x01, 0x02, 0x04, 0x05 or 0x06 (ground-level kinds); only for objects that
  // are neither of the two above.
  bool lowBand = false;
};

// The hit order of a selection pick: plan drawing objects first; a pool part before a
// ground-level object; then the higher render priority (bands 0x02 and 0x03 ranked as 0x07
// and 0x08); then the nearer hit.
bool PickHitLess(const PickHit& a, const PickHit& b);

// What a selection pick met besides the selectable hits.
struct PickCounts {
  int selected = 0;
  int unselected = 0;
  int locked = 0;
  // -1: no locked object met; else the layer of the first locked one, or -2 when its kind,
  // not its layer, locks it.
  int lockedLayer = -1;
  // The first locked object is locked only because it is not on the current layer.
  bool lockedByActiveLayer = false;
};

// Every object under a viewport position of the program's view, at most one hit per object,
// in hit order. A grouped object stands for its outermost group; locked objects are left out
// and counted; the ground itself is no selectable object. `counts` may be null.
void PickObjectsAt(WindowPoint point, std::vector<PickHit>& hits, PickCounts* counts);

// The select tools number the objects in the order they were selected (Object::SelectionOrder);
// this hands out the next number. The counter only grows.
int32_t NextSelectionOrder();

class TransformTool;
// A click's selection change at `point` (see TransformTool): with `additive` the first
// unselected hit joins the selection, or the top hit leaves it when all are selected;
// otherwise the top hit becomes the selection, and repeated clicks at one spot walk through
// the objects under it. The caller records the change.
void ClickSelect(TransformTool& tool, WindowPoint point, bool additive);
// Window selection: every top-level object, neither hidden nor locked and shown in the
// view, whose screen rectangle lies wholly inside `rect` (left, top, right, bottom; the right
// and bottom edges exclusive). The caller records the change.
void RubberBandSelect(const int rect[4], bool additive);
// Draws the rubber band between the press `origin` and `cursor`, clipped to the viewport: the
// translucent fill and the dashed outline.
void DrawSelectionBand(WindowPoint origin, WindowPoint cursor);

// The base of the tools that select objects and then move, turn, scale or offset them. A
// press on a selected object prepares one transform record per selected object; after the
// pointer left a 3-pixel dead zone every move updates and applies the records, and the
// release hands them to one undoable TransformObjCmd (Esc reverts them exactly). A press
// elsewhere selects by click (cycling through overlapping objects) or by a rubber band; each
// selection change is one undo step. Enter asks for typed values (not in the move tool).
// Derived tools supply the records and their change through the operations below. UI thread.
class TransformTool : public SelectTool {
 public:
  // The command name of the base (derived tools give their own).
  static constexpr int kCommandId = 1701;
  // The cursor of a locked object under the pointer.
  static constexpr int kCursorLocked = 80;
  // Pixels the pointer may move from the press before a drag begins (inclusive).
  static constexpr int kDeadZone = 2;

  explicit TransformTool(int toolIndex);
  ~TransformTool() override;

  int GetCommandId() override { return kCommandId; }
  bool IsIdle() override;
  bool ShowsSelection() override { return true; }
  void OnTick() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;
  void Cancel() override;

  // ---- What derived tools supply ------------------------------------------------------
  virtual void SetSelectedCursor();
  virtual void SetUnselectedCursor();
  virtual void SetLockedCursor();
  virtual void SetNoObjectCursor();
  virtual void OnTransformBegin() {}
  virtual void OnTransformUpdated() {}
  virtual void OnTransformEnd() {}
  // A new record for `object`, owned by the caller.
  virtual std::unique_ptr<TransformObj> CreateRecord(Object& object) = 0;
  // Sets the record's change from the current pointer position.
  virtual void UpdateRecord(TransformObj& record) = 0;
  // Asks for typed values; true when the user confirmed them, which are then in the records.
  virtual bool EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int flags) = 0;
  // What one object turns or scales about (the object's reference point by default).
  virtual Point3 GetObjectPivot(Object& object);

  // ---- State --------------------------------------------------------------------------
  bool selectDragArmed() const { return selectDragArmed_; }
  bool moved() const { return moved_; }
  bool transforming() const { return transforming_; }
  const Point3& anchor() const { return anchor_; }
  const Point3& centre() const { return centre_; }
  const std::vector<std::unique_ptr<TransformObj>>& records() const { return records_; }
  // The screen rectangle around the selection in the view (left, top, right, bottom);
  // empty: left above right.
  const float* selectionRect() const { return selectionRect_; }
  bool SelectionRectEmpty() const { return selectionRect_[0] > selectionRect_[2]; }

  // Click cycling, kept by ClickSelect.
  bool cycling = false;
  WindowPoint lastClick;

 protected:
  // The hover feedback and the rubber band of one mouse move; true when consumed.
  bool HoverAndRubberBand(WindowPoint point);
  // Ends a press that started no transform: the click or band selection, recorded.
  bool SelectButtonUp(WindowPoint point);
  // New records of the selected objects about their common centre (one object: its pivot;
  // several: the middle of their boxes).
  void PrepareRecords();
  void DestroyRecords() { records_.clear(); }
  // Hands the records to one command named `nameId` with `mergeKind`, executes it and
  // empties the list.
  void CommitRecords(int nameId, int mergeKind);
  // Sets selectionRect_ and selectionBox_ from the selected objects.
  void UpdateSelectionBounds();
  void DrawRubberBand();
  static bool ShiftDown();
  static bool ControlDown();
  // The band of the current drag (left, top, right, bottom).
  void BandRect(int out[4]) const;
  // Pixels the pointer lies above the press, for the tools that measure a vertical drag. A
  // pointer that left the viewport comes back at the opposite edge; the press moves by the
  // same jump so that the measurement goes on without one.
  int WrappedDragRise();

  bool selectDragArmed_ = false;
  bool moved_ = false;
  bool hoverSuppressed_ = false;
  std::vector<std::unique_ptr<TransformObj>> records_;
  Point3 anchor_;
  Point3 centre_;
  bool transforming_ = false;
  float selectionRect_[4] = {9999999.0f, 9999999.0f, -9999999.0f, -9999999.0f};
  Box3 selectionBox_;
};

}  // namespace caldrix
