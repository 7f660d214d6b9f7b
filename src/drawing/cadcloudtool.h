#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a revision cloud along an outline drawn point by point: open, or closed by a click on its
// first point; the points lie on the ground. The new cloud takes the page's spacing, variation,
// direction, fill and line, as one undoable step. Fewer than two points make nothing. UI thread
// only.
class AddCadCloudTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 115;
  static constexpr int32_t kCommandText = 1670;
  static constexpr int kCursorEntry = 64;
  // Points are taken on the ground plane only.
  static constexpr uint32_t kPickMask = 0;

  explicit AddCadCloudTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
