#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

// The toggle tools whose click flips one data slot of the edge (`ToggleEdgeData`) as one
// command, under the usual cursors (railings, borders, sidewalks): the kind names only the
// types it works on.
class SlotToggleTool : public ToggleTool {
 public:
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  SlotToggleTool(int toolIndex, int commandId, int32_t dataSlot)
      : ToggleTool(toolIndex), commandId_(commandId), dataSlot_(dataSlot) {}

  int GetCommandId() override { return commandId_; }
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override { ToggleEdgeData(dataSlot_, commandId_, ctrl); }

 private:
  const int commandId_;
  const int32_t dataSlot_;
};

}  // namespace caldrix
