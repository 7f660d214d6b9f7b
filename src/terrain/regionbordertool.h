#pragma once

#include <cstdint>

#include "objects/typeids.h"
#include "view/tools/slottoggletool.h"

namespace caldrix {

// "Edit Border": switches the border of single edges of the selected ground areas and paths
// (data slot 0 of the point that starts the edge); Ctrl+click gives every edge of the outline
// the opposite of the clicked edge's state. Each click is one undo step.
class RegionBorderTool : public SlotToggleTool {
 public:
  static constexpr int kToolIndex = 77;
  static constexpr int kCommandId = 9222;
  static constexpr int32_t kDataSlot = 0;

  explicit RegionBorderTool(int toolIndex = kToolIndex)
      : SlotToggleTool(toolIndex, kCommandId, kDataSlot, {kRegionTypeId, kPathTypeId}) {}
};

}  // namespace caldrix
