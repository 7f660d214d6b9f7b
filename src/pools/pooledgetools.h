#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

// The base of the two tools that change one edge of the selected pools at a click (the edge
// kind in the outline's data slot 1). A plain click lets the pool step the edge by its edit
// mode (0/1 while coping is edited, else 1..6); Ctrl+click gives every edge of the outline one
// value derived from the clicked edge's. Each click is one undo step named by the tool's text.
class PoolEdgeTool : public ToggleTool {
 public:
  static constexpr int kCursorIdle = 13;

  PoolEdgeTool(int toolIndex, int commandId, int cursorHover, bool copingMode)
      : ToggleTool(toolIndex),
        commandId_(commandId),
        cursorHover_(cursorHover),
        copingMode_(copingMode) {}

  int GetCommandId() override { return commandId_; }
  bool AcceptsType(int32_t typeId) override;
  void SetHoverCursor() override { SetCursorEntry(cursorHover_); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override;

  // The value every edge takes on a Ctrl+click on an edge holding `clicked`: in coping mode
  // the opposite of it; in wall mode the next wall design, 1 after 6.
  static float CtrlValue(bool copingMode, float clicked);
  bool copingMode() const { return copingMode_; }

 private:
  int commandId_;
  int cursorHover_;
  bool copingMode_;
};

// Tool 75 "Edit Coping": switches the coping of pool edges on and off.
class PoolCopingTool : public PoolEdgeTool {
 public:
  static constexpr int kToolIndex = 75;
  static constexpr int kCommandId = 1800;

  PoolCopingTool() : PoolEdgeTool(kToolIndex, kCommandId, 71, true) {}
};

// Tool 76 "Změna provedení stěny": steps the design of the pool wall along an edge (solid,
// negative edges, glass).
class PoolNegEdgeTool : public PoolEdgeTool {
 public:
  static constexpr int kToolIndex = 76;
  static constexpr int kCommandId = 1812;

  PoolNegEdgeTool() : PoolEdgeTool(kToolIndex, kCommandId, 72, false) {}
};

}  // namespace caldrix
