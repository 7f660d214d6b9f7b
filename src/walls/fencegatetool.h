#pragma once

#include <cstdint>
#include <vector>

#include "walls/fence.h"
#include "walls/fencegate.h"
#include "walls/hunggatetool.h"

namespace caldrix {

// Hangs a garden gate on an existing fence. UI thread only.
class AddFenceGateTool : public HungGateToolOf<FenceGate, Fence> {
 public:
  static constexpr int kToolIndex = 26;
  static constexpr int32_t kCommandText = 1511;
  static constexpr uint32_t kFenceNameText = 6446;

  explicit AddFenceGateTool(int toolIndex = kToolIndex)
      : HungGateToolOf(toolIndex, kCommandText, kFenceNameText) {}
  ~AddFenceGateTool() override;
};

}  // namespace caldrix
