#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a plant row: its line point by point, open (a right click) or closed (a click on the
// first point); fewer than two points make nothing. The new row takes the tool panel's values
// (plant count, line style, elevation) and the default plant kinds, as one undoable step. UI
// thread only.
class AddPlantRowTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 50;
  static constexpr int32_t kCommandText = 1565;
  static constexpr int kCursorEntry = 87;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPlantRowTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
