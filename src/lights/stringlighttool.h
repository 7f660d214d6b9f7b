#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// Draws a string light's cord point by point; a right click ends it (two points at least),
// closing it when it ends on its first point. The new string takes the tool panel's light,
// bulb and colour settings and the point height, as one undoable step. UI thread only.
class AddStringLightTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 105;
  static constexpr int32_t kCommandText = 1607;
  static constexpr int kCursorEntry = 39;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddStringLightTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new string light from the entered points, not yet in the design; null below two.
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
