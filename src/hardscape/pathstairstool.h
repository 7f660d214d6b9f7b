#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws the path of a new flight of path stairs point by point, from its top down; a right
// click ends it (two points at least). The flight takes the tool's settings. UI thread only.
class AddPathStairsTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 32;
  static constexpr int32_t kCommandText = 10642;
  static constexpr int kCursorEntry = 104;
  // Points drop onto the ground and the surfaces on it.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddPathStairsTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
