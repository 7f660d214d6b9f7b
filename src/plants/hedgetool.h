#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a hedge: its centre line point by point; the line is always open, even where the
// drawing is closed on its first point. Fewer than two points make nothing. The new hedge takes
// the tool panel's material, leaf density, roundness, width and point height, as one undoable
// step. UI thread only.
class AddHedgeTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 43;
  static constexpr int32_t kCommandText = 1513;
  static constexpr int kCursorEntry = 50;
  static constexpr uint32_t kPickMask = 0x20000;

  explicit AddHedgeTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
