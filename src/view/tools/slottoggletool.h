#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "view/tools/toggletool.h"

namespace caldrix {

// The toggle tools whose click flips one data slot of the edge (`ToggleEdgeData`) as one
// command, under the usual cursors (railings, borders, sidewalks), on the objects of the types
// it is given.
class SlotToggleTool : public ToggleTool {
 public:
  static constexpr int kCursorHover = 70;
  static constexpr int kCursorIdle = 13;

  SlotToggleTool(int toolIndex, int commandId, int32_t dataSlot, std::vector<int32_t> types)
      : ToggleTool(toolIndex),
        commandId_(commandId),
        dataSlot_(dataSlot),
        types_(std::move(types)) {}

  int GetCommandId() override { return commandId_; }
  bool AcceptsType(int32_t typeId) override {
    return std::find(types_.begin(), types_.end(), typeId) != types_.end();
  }
  void SetHoverCursor() override { SetCursorEntry(kCursorHover); }
  void SetIdleCursor() override { SetCursorEntry(kCursorIdle); }
  void ToggleEdge(bool ctrl) override { ToggleEdgeData(dataSlot_, commandId_, ctrl); }

 private:
  const int commandId_;
  const int32_t dataSlot_;
  const std::vector<int32_t> types_;
};

}  // namespace caldrix
