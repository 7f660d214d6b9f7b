#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a water curtain's pipe point by point; a right click ends it open (two points at
// least), a click on the first of three or more points closes it. The new curtain takes the
// tool page's settings and point height, as one undoable step. UI thread only.
class AddWaterCurtainTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 111;
  static constexpr int32_t kCommandText = 1610;
  static constexpr int kCursorEntry = 103;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddWaterCurtainTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;
  int GetHelpTopic() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
