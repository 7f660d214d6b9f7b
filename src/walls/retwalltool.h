#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new retaining wall along its line: each click adds a point, a right click ends an
// open line, a click on the first point closes it (two points at least). The wall takes the
// tool's settings. UI thread only.
class AddRetWallTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 35;
  static constexpr int32_t kCommandText = 1529;
  static constexpr int kCursorEntry = 28;
  static constexpr size_t kMinPoints = 2;

  explicit AddRetWallTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
