#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

// Tool 74: switches the coping of single edges of the selected patios, pool decking and pool
// walls (data slot 0 of the point that starts the edge); Ctrl+click gives every edge of the
// outline the opposite of the clicked edge's state.
class CopingTool : public ToggleTool {
 public:
  static constexpr int kToolIndex = 74;
  static constexpr int kCommandId = 1800;
  static constexpr int32_t kDataSlot = 0;
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  CopingTool() : ToggleTool(kToolIndex) {}

  int GetCommandId() override { return kCommandId; }
  bool AcceptsType(int32_t typeId) override;
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override;
};

}  // namespace caldrix
