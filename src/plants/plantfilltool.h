#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a plant fill: its outline point by point, closed when the drawing ends; fewer than
// three points make nothing. The new fill takes the tool panel's values (plant count, spacing,
// seed, line style, elevation) and the default plant kinds, as one undoable step. UI thread
// only.
class AddPlantFillTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 49;
  static constexpr int32_t kCommandText = 1564;
  static constexpr int kCursorEntry = 86;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPlantFillTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
