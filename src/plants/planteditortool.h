#pragma once

#include <cstdint>

#include "plants/treedesignertool.h"

namespace caldrix {

// Places a plant designer (a seed's eight age and season styles) the way every tree designer is
// placed (see AddTreeDesignerTool).
class AddPlantEditorTool : public AddTreeDesignerTool {
 public:
  static constexpr int kToolIndex = 113;
  static constexpr int32_t kCommandId = 1601;

  explicit AddPlantEditorTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
