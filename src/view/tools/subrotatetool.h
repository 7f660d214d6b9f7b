#pragma once

#include <cstdint>

#include "view/tools/rotatetool.h"
#include "view/tools/subtransformtool.h"

namespace caldrix {

// Tool 9: turns the selected points about the vertical axis through their centre, by
// dragging (as the rotate tool turns objects) or by a typed angle (Enter). While it is
// current the outlines show no tangent handles.
class SubRotateTool : public SubTransformTool {
 public:
  static constexpr int kToolIndex = 9;
  static constexpr int kCommandId = 1707;
  static constexpr int kHelpTopic = 286;
  static constexpr int kCursorRotate = 16;

  SubRotateTool() : SubTransformTool(kToolIndex) {}

  bool Activate() override;
  void Deactivate() override;
  int GetCommandId() override { return transformEnabled_ ? kCommandId : kSelectOnlyCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void Render() override;
  void SetCursorOverSelected() override { SetCursorEntry(kCursorRotate); }
  Matrix ComputeTransform(Object& object) override;
  bool EditRecordsNumerically(SubObjectUndoList& records) override;
  void OnTransformBegin() override { drag_.begun = false; }

  // The angle of the current drag step (the stored sign: the negative of the one shown).
  float angle() const { return drag_.lastAngle; }

 private:
  AngleDrag drag_;
  // The drag step the angle was computed for.
  uint32_t angleStep_ = 0;
};

}  // namespace caldrix
