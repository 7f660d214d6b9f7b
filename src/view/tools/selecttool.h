#pragma once

#include "view/tools/tool.h"

namespace caldrix {

// The base of the tools that pick objects to work on. It adds nothing to Tool: it marks the
// family, so that the selection tools share one place in the hierarchy.
class SelectTool : public Tool {
 public:
  using Tool::Tool;
};

}  // namespace caldrix
