#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws new patio stairs: the top edge of the flight point by point, ended by a right click or
// closed at its first point (two points at least). The stairs take the tool's settings. UI
// thread only.
class AddPatioStairsTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 31;
  static constexpr int32_t kCommandText = 1523;
  static constexpr int kCursorEntry = 81;
  static constexpr size_t kMinPoints = 2;

  explicit AddPatioStairsTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  // Stairs are drawn on the ground only.
  uint32_t GetPickMask() override { return 0; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
