#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new guardrail along a road point by point: a right click ends the line, a click
// on the first point runs it round to its start. The guardrail takes the tool's settings.
// UI thread only.
class AddGuardrailTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 98;
  static constexpr int32_t kCommandText = 1576;
  static constexpr int kCursorEntry = 97;

  explicit AddGuardrailTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
