#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a 3D dimension point by point; a right click ends it (two points at least) in the
// settings of the tool's page, one undoable step. Ending on the first point returns the chain
// to its start (the dimension stays an open chain). UI thread only.
class AddDimensionTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 102;
  static constexpr int32_t kCommandId = 1507;
  static constexpr int kCursorEntry = 48;
  static constexpr uint32_t kPickMask = 0x20000;

  explicit AddDimensionTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
