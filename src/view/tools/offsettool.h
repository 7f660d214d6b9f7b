#pragma once

#include <string>

#include "view/tools/transformtool.h"

namespace caldrix {

// Tool 13: selects objects and grows or shrinks their outlines on every side, by dragging up
// (larger) or down (smaller) or by a typed distance (Enter). Every step starts again from the
// outlines at the press. A selection holding an object without an outline hands over to the
// move tool.
class OffsetTool : public TransformTool {
 public:
  static constexpr int kToolIndex = 13;
  static constexpr int kCommandId = 1714;
  static constexpr int kHelpTopic = 219;
  static constexpr int kCursorOffset = 76;
  // Inches of offset per pixel of upward drag.
  static constexpr float kInchesPerPixel = 0.5f;
  // Smaller drag distances count as none.
  static constexpr float kDeadDistance = 0.1f;
  // Typed distances below this do nothing.
  static constexpr float kMinTypedDistance = 1e-5f;

  OffsetTool() : TransformTool(kToolIndex) {}

  int GetCommandId() override { return kCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void OnTick() override;
  void Render() override;
  void SetSelectedCursor() override;
  Point3 GetObjectPivot(Object& object) override;
  std::unique_ptr<TransformObj> CreateRecord(Object& object) override;
  void UpdateRecord(TransformObj& record) override;
  bool EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int flags) override;

  // The distance of a drag whose cursor lies `rise` pixels above the press.
  static float DistanceOfRise(int rise);
  // The label of `distance` in the user's length units, whole units.
  static std::string DistanceLabel(float distance);

  float currentDistance() const { return currentDistance_; }

 private:
  float currentDistance_ = 0.0f;
};

}  // namespace caldrix
