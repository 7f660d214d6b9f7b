#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class TervaloCam;

// Draws a camera tour: the stops are clicked on the ground and the surfaces on it (a click
// near the first of three or more closes the path, a right click ends an open one). The new
// tour has every stop aimed at the middle of the drawn points. One undoable step; fewer than
// two points make nothing. UI thread only.
class AddTervaloCamTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 109;
  static constexpr int kCommandId = 1527;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddTervaloCamTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new tour from the drawn points, not yet in the design; null below two points.
  TervaloCam* CreateFromPoints(bool closed);

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
