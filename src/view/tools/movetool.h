#pragma once

#include "foundation/math/plane.h"
#include "foundation/math/point3.h"
#include "view/snap/snapengine.h"
#include "view/tools/rotatetool.h"
#include "view/tools/toolhandles.h"
#include "view/tools/transformtool.h"

namespace caldrix {

class Settings;
class TranslateObj;

// Tool 5, select and move: the tool at start-up and after a cancel. A drag on a selected
// object moves the selection on the ground (snapped to a single point or by whole grid steps,
// pinned to one axis with Shift, never past -9000 .. 45000 on x or z, scrolling the view at
// its edges); Shift with an arrow key nudges it, successive nudges being one undo step; the
// handles at the corners of the selection frame scale (upper right) or turn (upper left) it.
// Enter offers no typed entry here; the move dialog belongs to the accessory and building
// variants.
class MoveTool : public TransformTool {
 public:
  static constexpr int kToolIndex = 5;
  static constexpr int kCommandId = 1701;
  // Help text for selections that cannot move in height.
  static constexpr int kPlainHelpText = 7236;
  static constexpr int kCursorMove = 3;
  static constexpr int kCursorScaleHandle = 9;
  static constexpr int kCursorRotateHandle = 8;
  // How far a drag may take an object's reference point on x and z.
  static constexpr float kMinReach = -9000.0f;
  static constexpr float kMaxReach = 45000.0f;

  MoveTool();
  explicit MoveTool(int toolIndex);

  bool Activate() override;
  void Deactivate() override;
  int GetCommandId() override { return kCommandId; }
  // Every move variant (the accessory and wall-child moves derive from this tool) is asked
  // for as plain move: the selection then redirects the request to the variant it needs.
  int ResolveToolId(int /*index*/, int /*arg*/) override { return kToolIndex; }
  std::string GetHelpText() override;
  void OnSceneChanged() override;
  void OnTick() override;
  void Render() override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;
  void Cancel() override;

  void SetSelectedCursor() override;
  void SetUnselectedCursor() override;
  void SetLockedCursor() override;
  void SetNoObjectCursor() override;
  void OnTransformBegin() override;
  void OnTransformEnd() override;
  Point3 GetObjectPivot(Object& object) override;
  std::unique_ptr<TransformObj> CreateRecord(Object& object) override;
  void UpdateRecord(TransformObj& record) override;
  bool EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int flags) override;

  // Sets a move record's offset for the current pointer position (one plain move step).
  virtual void UpdateMove(TranslateObj& record);

  // The nudge distance of the settings: "NudgeDistance", or 2.54 metric and 1 imperial
  // while it is negative (automatic).
  static float NudgeDistance(const Settings& settings);

  int hotHandle() const { return hotHandle_; }
  float handleFactor() const { return handleFactor_; }
  float handleAngle() const { return handleAngle_; }
  bool heightAllowed() const { return heightAllowed_; }
  SnapEngine& snap() { return snap_; }
  // Recomputes the frame around the selection (the render does it every frame).
  void RefreshSelectionFrame() { UpdateSelectionBounds(); }

 protected:
  // The handle cursor when a handle is hot and the frame exists; false otherwise.
  bool SetHandleCursor();
  void ResetSnapping();
  // The step offset of the current pointer position, shared by every record of the step.
  void ComputeStep();

  ToolHandles handles_;
  int hotHandle_ = ToolHandles::kNone;
  Point3 planeStart_;
  Point3 planeCurrent_;
  Plane plane_;
  bool planeBegun_ = false;
  Point3 stepOffset_;
  float handleFrame_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float handleAngle_ = 0.0f;
  float handleFactor_ = 1.0f;
  AngleDrag angleDrag_;
  bool heightAllowed_ = false;
  bool scaleHandleAllowed_ = false;
  bool rotateHandleAllowed_ = false;
  bool axisConstraint_ = false;
  SnapEngine snap_;
  uint32_t snapTypes_ = 0;
  int axisLock_ = kSnapLockNone;
};

}  // namespace caldrix
