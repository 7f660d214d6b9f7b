#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new deck: its outline point by point, a right click ends it (three points at
// least). The deck takes its style and elevation from the tool's settings, railing on every
// edge. UI thread only.
class AddDeckTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 33;
  static constexpr int32_t kCommandText = 1505;
  static constexpr int kCursorEntry = 23;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddDeckTool(int toolIndex = kToolIndex);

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
