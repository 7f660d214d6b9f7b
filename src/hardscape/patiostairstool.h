#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws new patio stairs: the top edge of the flight point by point, ended by a right click or
// closed at its first point (two points at least). The stairs take the tool's settings. UI
// thread only.
class AddPatioStairsTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 31;
  static constexpr int32_t kCommandText = 1523;
  static constexpr int kCursorEntry = 81;
  static constexpr size_t kMinPoints = 2;
  // Stairs are drawn on the ground only.
  static constexpr uint32_t kPickMask = 0;

  explicit AddPatioStairsTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
