#pragma once

#include <cstdint>

#include "view/tools/slottoggletool.h"

namespace caldrix {

// "Edit Sidewalk": switches the sidewalk of single edges of the selected roads (data slot 0 of
// the point that starts the edge); Ctrl+click removes every edge's sidewalk when the clicked
// edge has one, else gives every edge one. Each click is one undo step; the road rebuilds its
// sidewalks at its next update.
class SidewalkTool : public SlotToggleTool {
 public:
  static constexpr int kToolIndex = 94;
  static constexpr int kCommandId = 1810;

  explicit SidewalkTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
