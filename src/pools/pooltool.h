#pragma once

#include <cstddef>
#include <cstdint>

#include "pools/pooloutlinetool.h"

namespace caldrix {

class Pool;

// Draws a new pool as a closed outline: each click adds a point, a right click ends it (three
// points at least). The pool takes the tool's settings, coping on every edge and a straight
// depth profile at the settings' depth. UI thread only.
class AddPoolTool : public AddPoolOutlineTool<Pool> {
 public:
  static constexpr int kToolIndex = 52;
  static constexpr int32_t kCommandText = 1542;
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;
  static constexpr uint32_t kPickMask = 0x20000;
  static constexpr int kHelpTopic = 97;

  explicit AddPoolTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
