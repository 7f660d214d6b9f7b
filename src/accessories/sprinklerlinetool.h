#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a sprinkler line point by point on the terrain; a right click ends it (two points at
// least) as an open line in the tool panel's line style, one undoable step. UI thread only.
class AddSprinklerLineTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 65;
  static constexpr int32_t kCommandText = 1535;
  static constexpr int kCursorEntry = 51;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddSprinklerLineTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
