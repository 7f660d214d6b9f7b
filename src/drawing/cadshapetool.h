#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a free plan outline, point by point: open, or closed by a click on its first point; the
// points lie on the ground. The new outline takes the page's fill material, transparency and line
// style, as one undoable step. Fewer than two points make nothing. UI thread only.
class AddCadShapeTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 114;
  static constexpr int32_t kCommandText = 1658;
  static constexpr int kCursorEntry = 63;
  // Points are taken on the ground plane only.
  static constexpr uint32_t kPickMask = 0;

  explicit AddCadShapeTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
