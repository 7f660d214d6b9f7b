#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new patio: its outline point by point, closed at its first point or by a right click
// (three points at least). The patio takes the tool's settings, a border on every edge. UI
// thread only.
class AddPatioTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 30;
  static constexpr int32_t kCommandText = 1522;
  static constexpr int kCursorEntry = 54;
  static constexpr size_t kMinPoints = 3;

  explicit AddPatioTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  // Patios are drawn on the ground only.
  uint32_t GetPickMask() override { return 0; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
