#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new house: each click adds a corner, a right click ends the outline (three corners
// at least). The house takes the tool's settings: wall height, elevation, roof pitch and
// overhang, roof material and siding. UI thread only.
class AddBuildingTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 18;
  static constexpr int32_t kCommandText = 1502;
  static constexpr int kCursorEntry = 20;
  static constexpr size_t kMinPoints = 3;
  static constexpr uint32_t kPickMask = 0x20000;
  // The preview follows the surface below each point, as the house's own outline does.
  static constexpr int kPreviewMode = 2;

  explicit AddBuildingTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
