#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a strip light point by point; a right click ends it (two points at least), closing it
// when it ends on its first point. The new strip takes the tool panel's light settings and the
// point height, as one undoable step. UI thread only.
class AddStripLightTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 106;
  static constexpr int32_t kCommandText = 1608;
  static constexpr int kCursorEntry = 38;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddStripLightTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
