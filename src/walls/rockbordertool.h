#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new rock border point by point: a right click ends an open line, a click on the
// first point closes it (two points at least). The border takes the tool's settings.
// UI thread only.
class AddRockBorderTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 46;
  static constexpr int32_t kCommandText = 1531;
  static constexpr int kCursorEntry = 42;

  explicit AddRockBorderTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
