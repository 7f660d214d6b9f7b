#pragma once

#include "view/tools/subtransformtool.h"

namespace caldrix {

// Tool 10: scales the selected points uniformly about their centre, larger by dragging up
// and smaller by dragging down (one unit of factor per 75 pixels), or by a typed percentage
// (Enter).
class SubScaleTool : public SubTransformTool {
 public:
  static constexpr int kToolIndex = 10;
  static constexpr int kCommandId = 1708;
  static constexpr int kHelpTopic = 293;
  static constexpr int kCursorScale = 17;
  // The smallest factor the label shows; the points themselves go down to 1 %.
  static constexpr float kMinShownFactor = 0.1f;

  SubScaleTool() : SubTransformTool(kToolIndex) {}

  int GetCommandId() override { return transformEnabled_ ? kCommandId : kSelectOnlyCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void Render() override;
  void SetCursorOverSelected() override { SetCursorEntry(kCursorScale); }
  Matrix ComputeTransform(Object& object) override;
  bool EditRecordsNumerically(SubObjectUndoList& records) override;

  // The factor the label shows.
  float factor() const { return factor_; }

 private:
  float factor_ = 0.0f;
};

}  // namespace caldrix
