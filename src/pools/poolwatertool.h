#pragma once

#include <cstddef>
#include <cstdint>

#include "pools/pooloutlinetool.h"

namespace caldrix {

class PoolWater;

// Draws a new pool water area as a closed outline: each click adds a point, a right click
// closes it (three points at least). Points are picked on the objects under them too, so that
// they land on the tops of the pool walls drawn round the water. UI thread only.
class AddPoolWaterTool : public AddPoolOutlineTool<PoolWater> {
 public:
  static constexpr int kToolIndex = 57;
  static constexpr int32_t kCommandText = 1605;
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;
  static constexpr uint32_t kPickMask = 0x20000;
  static constexpr int kHelpTopic = 113;

  explicit AddPoolWaterTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
