#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// Draws a plant fill: its outline point by point, closed when the drawing ends; fewer than
// three points make nothing. The new fill takes the tool panel's values (plant count, spacing,
// seed, line style, elevation) and the default plant kinds, as one undoable step. UI thread
// only.
class AddPlantFillTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 49;
  static constexpr int32_t kCommandText = 1564;
  static constexpr int kCursorEntry = 86;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPlantFillTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new fill from the entered points, not yet in the design; null when fewer than three.
  Object* CreateFromPoints();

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
