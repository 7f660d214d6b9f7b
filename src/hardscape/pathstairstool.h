#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws the path of a new flight of path stairs point by point, from its top down; a right
// click ends it (two points at least). The flight takes the tool's settings. UI thread only.
class AddPathStairsTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 32;
  static constexpr int32_t kCommandText = 10642;
  static constexpr int kCursorEntry = 104;
  // Points drop onto the ground and the surfaces on it.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPathStairsTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  uint32_t GetPickMask() override { return kPickMask; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
