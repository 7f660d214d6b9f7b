#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new patio: its outline point by point, closed at its first point or by a right click
// (three points at least). The patio takes the tool's settings, a border on every edge. UI
// thread only.
class AddPatioTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 30;
  static constexpr int32_t kCommandText = 1522;
  static constexpr int kCursorEntry = 54;
  static constexpr size_t kMinPoints = 3;
  // Patios are drawn on the ground only.
  static constexpr uint32_t kPickMask = 0;

  explicit AddPatioTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
