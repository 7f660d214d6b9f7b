#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new stone edging along its curve: each click adds a point, a right click ends an
// open curve, a click on the first point closes it (two points at least). The edging takes
// the tool's stone model and placement. UI thread only.
class AddStoneEdgingTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 41;
  static constexpr int32_t kCommandText = 1609;
  static constexpr int kCursorEntry = 40;
  static constexpr size_t kMinPoints = 2;

  explicit AddStoneEdgingTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  uint32_t GetPickMask() override { return 0; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
