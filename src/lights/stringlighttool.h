#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a string light's cord point by point; a right click ends it (two points at least),
// closing it when it ends on its first point. The new string takes the tool panel's light,
// bulb and colour settings and the point height, as one undoable step. UI thread only.
class AddStringLightTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 105;
  static constexpr int32_t kCommandText = 1607;
  static constexpr int kCursorEntry = 39;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddStringLightTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
