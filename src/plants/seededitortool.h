#pragma once

#include <cstdint>

#include "plants/treedesignertool.h"

namespace caldrix {

// Places a seed designer (a tree's styles grown from a seed) the way every tree designer is placed
// (see AddTreeDesignerTool).
class AddSeedEditorTool : public AddTreeDesignerTool {
 public:
  static constexpr int kToolIndex = 112;
  static constexpr int32_t kCommandId = 1538;

  explicit AddSeedEditorTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
