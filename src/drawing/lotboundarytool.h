#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws the lot boundary point by point on the ground: closed by a click on its first point,
// left open by the right click. The new boundary takes the page's line style and label
// settings, as one undoable step. Fewer than two points make nothing. UI thread only.
class AddLotBoundaryTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 108;
  static constexpr int32_t kCommandText = 1518;
  static constexpr int kCursorEntry = 34;
  static constexpr uint32_t kPickMask = 0;

  explicit AddLotBoundaryTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
