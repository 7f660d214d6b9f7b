#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new edging point by point: a right click ends an open line, a click on the first
// point closes it (two points at least). The edging takes the tool's settings. UI thread only.
class AddEdgingTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 40;
  static constexpr int32_t kCommandText = 1509;
  static constexpr int kCursorEntry = 37;

  explicit AddEdgingTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
