#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a free sidewalk point by point: a right click ends an open line, a click on the first
// point closes it (two points at least). The sidewalk takes the tool's settings. UI thread only.
class AddSidewalkTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 91;
  static constexpr int32_t kCommandText = 1567;
  static constexpr int kCursorEntry = 92;

  explicit AddSidewalkTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
