#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new free-standing railing point by point; a right click ends it (two points at
// least), closing it when it ends on its first point. The railing takes its style and the
// stepped option from the tool's settings. UI thread only.
class AddRailingTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 29;
  static constexpr int32_t kCommandText = 1604;
  static constexpr int kCursorEntry = 23;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddRailingTool(int toolIndex = kToolIndex);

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
