#pragma once

#include <cstdint>
#include <vector>

#include "water/waterfalltool.h"

namespace caldrix {

// Places one fountain per click with the model, elevation and light settings of the tool's
// page (the defaults of the next fountain); Ctrl keeps the tool. Every new fountain starts with
// its flowing water on. UI thread only.
class AddFountainTool : public AddWaterfallTool {
 public:
  static constexpr int kToolIndex = 63;
  static constexpr int kCommandId = 1512;

  explicit AddFountainTool(int toolIndex = kToolIndex) : AddWaterfallTool(toolIndex) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
