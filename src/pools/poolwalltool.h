#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new pool wall along its line: each click adds a point, a right click ends an open
// line, a click on the first point closes it (two points are enough). The wall takes the
// tool's settings with coping on every edge. UI thread only.
class AddPoolWallTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 56;
  static constexpr int32_t kCommandText = 1544;
  static constexpr int kCursorEntry = 28;
  static constexpr size_t kMinPoints = 2;
  static constexpr int kHelpTopic = 71;

  explicit AddPoolWallTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int GetHelpTopic() override { return kHelpTopic; }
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
