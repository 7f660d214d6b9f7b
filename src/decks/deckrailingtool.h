#pragma once

#include <cstdint>

#include "objects/typeids.h"
#include "view/tools/slottoggletool.h"

namespace caldrix {

// "Edit Railing": switches the railing of single edges of the selected decks (data slot 0 of
// the point that starts the edge); Ctrl+click gives every edge of the outline, holes
// included, the opposite of the clicked edge's state. Each click is one undo step.
class DeckRailingTool : public SlotToggleTool {
 public:
  static constexpr int kToolIndex = 85;
  static constexpr int kCommandId = 1802;
  static constexpr int32_t kDataSlot = 0;

  explicit DeckRailingTool(int toolIndex = kToolIndex)
      : SlotToggleTool(toolIndex, kCommandId, kDataSlot, {kDeckTypeId}) {}
};

}  // namespace caldrix
