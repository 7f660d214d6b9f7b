#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// Draws a hedge: its centre line point by point; the line is always open, even where the
// drawing is closed on its first point. Fewer than two points make nothing. The new hedge takes
// the tool panel's material, leaf density, roundness, width and point height, as one undoable
// step. UI thread only.
class AddHedgeTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 43;
  static constexpr int32_t kCommandText = 1513;
  static constexpr int kCursorEntry = 50;
  static constexpr uint32_t kPickMask = 0x20000;

  explicit AddHedgeTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new hedge from the entered points, not yet in the design; null below two points.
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
