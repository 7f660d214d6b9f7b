#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

// "Edit Rock Border": switches the stone border of single edges of the selected ponds and
// streams (data slot 0 of the point that starts the edge); Ctrl+click gives every edge of the
// outline the opposite of the clicked edge's state. Each click is one undo step. The pond's and
// stream's pages select it; it has no menu command.
class RockBorderTool : public ToggleTool {
 public:
  static constexpr int kToolIndex = 78;
  static constexpr int kCommandId = 1803;
  static constexpr int32_t kDataSlot = 0;
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  explicit RockBorderTool(int toolIndex = kToolIndex) : ToggleTool(toolIndex) {}

  int GetCommandId() override { return kCommandId; }
  // Ponds and streams, by their type ids.
  bool AcceptsType(int32_t typeId) override;
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override;
};

}  // namespace caldrix
