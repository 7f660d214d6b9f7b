#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new stone edging along its curve: each click adds a point, a right click ends an
// open curve, a click on the first point closes it (two points at least). The edging takes
// the tool's stone model and placement. UI thread only.
class AddStoneEdgingTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 41;
  static constexpr int32_t kCommandText = 1609;
  static constexpr int kCursorEntry = 40;
  static constexpr size_t kMinPoints = 2;
  static constexpr uint32_t kPickMask = 0;

  explicit AddStoneEdgingTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
