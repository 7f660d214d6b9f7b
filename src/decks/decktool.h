#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new deck: its outline point by point, a right click ends it (three points at
// least). The deck takes its style and elevation from the tool's settings, railing on every
// edge. UI thread only.
class AddDeckTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 33;
  static constexpr int32_t kCommandText = 1505;
  static constexpr int kCursorEntry = 23;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddDeckTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
