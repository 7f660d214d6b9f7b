#pragma once

#include <cstdint>

#include "view/tools/toggletool.h"

namespace caldrix {

// "Edit Sidewalk": switches the sidewalk of single edges of the selected roads (data slot 0 of
// the point that starts the edge); Ctrl+click removes every edge's sidewalk when the clicked
// edge has one, else gives every edge one. Each click is one undo step; the road rebuilds its
// sidewalks at its next update.
class SidewalkTool : public ToggleTool {
 public:
  static constexpr int kToolIndex = 94;
  static constexpr int kCommandId = 1810;
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  explicit SidewalkTool(int toolIndex = kToolIndex) : ToggleTool(toolIndex) {}

  int GetCommandId() override { return kCommandId; }
  bool AcceptsType(int32_t typeId) override;
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override;
};

}  // namespace caldrix
