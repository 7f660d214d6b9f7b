#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class HeightPainter;

// Places a height painter with two clicks on opposite corners of its rectangle. A rectangle
// narrower than the smallest side is refused and the tool waits for another second corner.
// One undoable step. UI thread only.
class AddHeightPainterTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 70;
  static constexpr int32_t kCommandText = 1606;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddHeightPainterTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new painter from the two entered corners, not yet in the design; null without two
  // corners or when the rectangle is too small.
  HeightPainter* CreateFromPoints();

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
