#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// Draws a sprinkler line point by point on the terrain; a right click ends it (two points at
// least) as an open line in the tool panel's line style, one undoable step. UI thread only.
class AddSprinklerLineTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 65;
  static constexpr int32_t kCommandText = 1535;
  static constexpr int kCursorEntry = 51;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddSprinklerLineTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new line from the entered points, not yet in the design; null below two.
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
