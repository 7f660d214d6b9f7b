#pragma once

#include <cstdint>

#include "objects/typeids.h"
#include "view/tools/slottoggletool.h"

namespace caldrix {

// "Edit Rock Border": switches the stone border of single edges of the selected ponds and
// streams (data slot 0 of the point that starts the edge); Ctrl+click gives every edge of the
// outline the opposite of the clicked edge's state. Each click is one undo step. The pond's and
// stream's pages select it; it has no menu command.
class RockBorderTool : public SlotToggleTool {
 public:
  static constexpr int kToolIndex = 78;
  static constexpr int kCommandId = 1803;
  static constexpr int32_t kDataSlot = 0;

  explicit RockBorderTool(int toolIndex = kToolIndex)
      : SlotToggleTool(toolIndex, kCommandId, kDataSlot, {kPondTypeId, kStreamTypeId}) {}
};

}  // namespace caldrix
