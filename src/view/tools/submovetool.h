#pragma once

#include "view/tools/subselecttool.h"

namespace caldrix {

// Tool 8: the tool of sub-object editing mode in place of the object move tool. It selects
// the points of the selected objects' outlines by click and band, and inserts points.
class SubMoveTool : public SubSelectTool {
 public:
  static constexpr int kToolIndex = 8;
  static constexpr int kCommandId = 1706;

  SubMoveTool() : SubSelectTool(kToolIndex) {}

  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
