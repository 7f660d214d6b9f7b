#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new curb point by point: a right click ends an open line, a click on the first point
// closes it (two points at least). The curb takes the tool's settings. UI thread only.
class AddCurbTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 93;
  static constexpr int32_t kCommandText = 1574;
  static constexpr int kCursorEntry = 96;

  explicit AddCurbTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
