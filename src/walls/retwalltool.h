#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new retaining wall along its line: each click adds a point, a right click ends an
// open line, a click on the first point closes it (two points at least). The wall takes the
// tool's settings. UI thread only.
class AddRetWallTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 35;
  static constexpr int32_t kCommandText = 1529;
  static constexpr int kCursorEntry = 28;
  static constexpr size_t kMinPoints = 2;

  explicit AddRetWallTool(int toolIndex = kToolIndex);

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
