#pragma once

#include <cstddef>
#include <cstdint>

#include "pools/pooloutlinetool.h"

namespace caldrix {

class PoolWall;

// Draws a new pool wall along its line: each click adds a point, a right click ends an open
// line, a click on the first point closes it (two points are enough). The wall takes the
// tool's settings with coping on every edge. UI thread only.
class AddPoolWallTool : public AddPoolOutlineTool<PoolWall> {
 public:
  static constexpr int kToolIndex = 56;
  static constexpr int32_t kCommandText = 1544;
  static constexpr int kCursorEntry = 28;
  static constexpr size_t kMinPoints = 2;
  static constexpr int kHelpTopic = 71;

  explicit AddPoolWallTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
