#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new pool decking: its outline point by point, closed at its first point or by a
// right click (three points at least). The decking takes the tool's settings, coping on every
// edge. UI thread only.
class AddPoolDeckingTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 55;
  static constexpr int32_t kCommandText = 1543;
  static constexpr int kCursorEntry = 27;
  static constexpr size_t kMinPoints = 3;
  // Deckings are drawn on the ground.
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddPoolDeckingTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
