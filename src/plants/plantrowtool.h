#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// Draws a plant row: its line point by point, open (a right click) or closed (a click on the
// first point); fewer than two points make nothing. The new row takes the tool panel's values
// (plant count, line style, elevation) and the default plant kinds, as one undoable step. UI
// thread only.
class AddPlantRowTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 50;
  static constexpr int32_t kCommandText = 1565;
  static constexpr int kCursorEntry = 87;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPlantRowTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new row from the entered points, not yet in the design; null when fewer than two.
  Object* CreateFromPoints(bool closed);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
