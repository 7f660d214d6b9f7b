#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/plane.h"
#include "foundation/math/point3.h"
#include "view/snap/snapengine.h"
#include "view/tools/subtransformtool.h"

namespace caldrix {

// Tool 8: the tool of sub-object editing mode in place of the object move tool. It moves the
// selected points (or one grabbed tangent handle) of the selected objects' outlines on the
// plane through the grabbed point, snapping one dragged point from its straight neighbours
// and several points by whole grid steps; Shift keeps the larger ground component only, and
// the view scrolls at its edges. Shift with an arrow key nudges the points (Shift+Ctrl with
// Up or Down raises them where the objects allow it), one undo step per nudge.
class SubMoveTool : public SubTransformTool {
 public:
  static constexpr int kToolIndex = 8;
  static constexpr int kCommandId = 1706;
  // The help text for points that cannot be raised.
  static constexpr int kPlainHelpText = 7227;
  static constexpr int kCursorMove = 15;
  static constexpr int kCursorHeight = Tool::kCursorHeight;
  // How far a snapped drag may take a point on x and z.
  static constexpr float kMinReach = -9000.0f;
  static constexpr float kMaxReach = 45000.0f;

  SubMoveTool() : SubTransformTool(kToolIndex) {}

  bool Activate() override;
  int GetCommandId() override { return transformEnabled_ ? kCommandId : kSelectOnlyCommandId; }
  std::string GetHelpText() override;
  // The other points of the one dragged point's outline.
  void AddSnapCandidates(SnapEngine& snap) override;
  void OnTick() override;
  void Render() override;
  bool OnKeyDown(int virtualKey) override;
  void SetCursorOverSelected() override;
  void SetCursorOverUnselected() override;
  void SetCursorOverNothing() override;
  Matrix ComputeTransform(Object& object) override;
  // Typed values are not this tool's: Enter does nothing here.
  bool EditRecordsNumerically(SubObjectUndoList& /*records*/) override { return false; }

  const Point3& delta() const { return delta_; }
  bool heightMode() const { return heightMode_; }
  bool axisLock() const { return axisLock_; }
  bool canRaise() const { return canRaise_; }
  bool canMove() const { return canMove_; }
  SnapEngine& snap() { return snap_; }

 private:
  // Snapping, the pivot, the drag plane's start, the step and the flags back to rest.
  void ResetState();
  // The translation of the current pointer position (see ComputeTransform).
  void ComputeDelta();
  // The one dragged point snapped from its straight neighbours; the snapped position.
  DPoint3 SnapSinglePoint(const DPoint3& candidate);
  // The height cursor shows over points.
  bool HeightCursor() const { return heightMode_ && (hoverSelected_ || hoverUnselected_); }

  // The drag plane, made at the first step, and where the cursor ray met it then and now.
  Point3 startDragPoint_;
  Point3 currentDragPoint_;
  Plane dragPlane_;
  Point3 delta_;
  bool heightMode_ = false;
  bool axisLock_ = false;
  bool canRaise_ = true;
  bool canMove_ = true;
  bool hoverSelected_ = false;
  bool hoverUnselected_ = false;
  SnapEngine snap_;
  // The drag step the translation was computed for.
  uint32_t deltaStep_ = 0;
};

}  // namespace caldrix
