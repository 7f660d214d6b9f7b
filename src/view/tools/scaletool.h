#pragma once

#include <string>

#include "view/tools/transformtool.h"

namespace caldrix {

// Tool 7: selects objects and scales them uniformly about their common centre, by dragging up
// (larger) or down (smaller) or by a typed percentage (Enter).
class ScaleTool : public TransformTool {
 public:
  static constexpr int kToolIndex = 7;
  static constexpr int kCommandId = 1705;
  static constexpr int kHelpTopic = 292;
  static constexpr int kCursorScale = 9;
  // Pixels of upward drag per whole unit of factor.
  static constexpr float kPixelsPerUnit = 75.0f;
  // The smallest factor a drag reaches.
  static constexpr float kMinFactor = 0.01f;

  ScaleTool() : TransformTool(kToolIndex) {}

  int GetCommandId() override { return kCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void Render() override;
  void SetSelectedCursor() override;
  Point3 GetObjectPivot(Object& object) override;
  std::unique_ptr<TransformObj> CreateRecord(Object& object) override;
  void UpdateRecord(TransformObj& record) override;
  bool EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int flags) override;

  // The factor of a drag whose cursor lies `rise` pixels above the press.
  static float FactorOfRise(int rise);
  // The label ("200.0%") and its help-bar text, at `centre`.
  static void DrawScaleFeedback(const Point3& centre, float factor);
  static std::string ScaleLabel(float factor);

  float currentFactor() const { return currentFactor_; }

 private:
  float currentFactor_ = 0.0f;
};

}  // namespace caldrix
