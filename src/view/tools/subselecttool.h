#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "view/tools/tool.h"

namespace caldrix {

// One sub-object under a pick: the object, the point's or handle's SubObjectId, the distance
// along the pick ray and the world position offered.
struct SubObjectHit {
  Object* object = nullptr;
  int32_t id = 0;
  float distance = 0.0f;
  Point3 point;
};

// The base of the point-editing tools: selects the control points (and the shown tangent
// handles) of the selected objects' outlines. A click selects what lies under the cursor
// (a point, else both ends of the outline segment), Shift adds (a Shift click on a point
// toggles it), a drag of more than 2 pixels selects by a rubber band, and in insert mode
// (Shift up, and Ctrl held or the scene's insert-points switch on) a click on the outline away
// from the points inserts a point there. Every gesture ends in one recorded sub-selection
// change (nothing when the selection did not change). Its presence as the current tool puts
// the scene in sub-object editing mode. Never a tool of the table by itself: the point move,
// rotate, scale and corner tools derive from it. UI thread only.
class SubSelectTool : public Tool {
 public:
  // The base command text; the derived tools answer their own.
  static constexpr int kCommandId = 1701;
  // "Vybrat body": the text of a tool that can only select points.
  static constexpr int kSelectOnlyCommandId = 1709;
  // Cursor-table entries: over points (and nothing), and over an insertion position.
  static constexpr int kCursorPoints = 13;
  static constexpr int kCursorInsert = 14;
  // Pixels the pointer may move from the press in x and y and still make a click.
  static constexpr int kDeadZone = 2;

  explicit SubSelectTool(int toolIndex);
  ~SubSelectTool() override;

  bool Activate() override;
  int GetCommandId() override { return kCommandId; }
  bool IsIdle() override;
  bool ShowsSelection() override { return true; }
  bool IsSubObjectTool() override { return true; }
  // The rubber band with the points inside it, and the insertion marker.
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  // Abandons a press or a band (the tool stays); when idle the base leaves for tool 5.
  void Cancel() override;
  bool CanFinish() override;

  virtual void SetCursorOverSelected();
  virtual void SetCursorOverUnselected();
  virtual void SetCursorOverNothing();

  // Every sub-object of the visible, unlocked, selected objects under viewport position
  // `point`, in the scene's list order: points and shown handles first; when none and
  // `trySegments`, the two ends of the outline segment under it (and `segmentHit` is set).
  // `selected` and `unselected` (each optional) count the hits by their selection state.
  void PickSubObjects(WindowPoint point, std::vector<SubObjectHit>& hits, int* selected,
                      int* unselected, bool* segmentHit, bool trySegments);
  // Applies a click at `point` to the sub-selection (the caller records it); true when the
  // click inserted a point, which renumbers the outline's points.
  bool ClickSelect(WindowPoint point, bool shift, bool insertMode);
  // Finds where on a selected object's outline a point would be inserted under `point`: with
  // `commit` inserts it (one undoable command), else keeps it for the marker. True when a
  // position was found.
  bool PickInsertPosition(WindowPoint point, bool commit);

  bool buttonDown() const { return buttonDown_; }
  bool dragging() const { return dragging_; }
  bool segmentHit() const { return segmentHit_; }
  bool insertHover() const { return insertHover_; }
  const Point3& insertPos() const { return insertPos_; }
  WindowPoint insertScreenPos() const { return insertScreenPos_; }
  const std::vector<SubObjectEntry>& bandHits() const { return bandHits_; }

 protected:
  static bool ShiftDown();
  static bool ControlDown();
  // Shift up, and Ctrl held or the scene's insert-points switch on.
  static bool InsertMode();
  // Whether the object lets its points be moved or raised; points of other objects are only
  // selected.
  static bool CanTransformSubObjects(Object& object);
  // The points (not handles) of the visible, selected objects whose screen rectangles lie
  // wholly inside the band from the press to the cursor.
  void CollectBand(std::vector<SubObjectEntry>& out);

  // The left button went down in this tool and has not come up.
  bool buttonDown_ = false;
  // The pointer left the dead zone while the button was down: a band, not a click.
  bool dragging_ = false;
  // The last pick found no point and took the ends of a segment instead.
  bool segmentHit_ = false;
  // In insert mode, an insertion position lies under the cursor.
  bool insertHover_ = false;
  Point3 insertPos_;
  WindowPoint insertScreenPos_;
  // The points inside the band while one is dragged; empty otherwise.
  std::vector<SubObjectEntry> bandHits_;
};

}  // namespace caldrix
