#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new pool water area as a closed outline: each click adds a point, a right click
// closes it (three points at least). Points are picked on the objects under them too, so that
// they land on the tops of the pool walls drawn round the water. UI thread only.
class AddPoolWaterTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 57;
  static constexpr int32_t kCommandText = 1605;
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;
  static constexpr uint32_t kPickMask = 0x20000;
  static constexpr int kHelpTopic = 113;

  explicit AddPoolWaterTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int GetHelpTopic() override { return kHelpTopic; }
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
