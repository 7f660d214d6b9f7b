#pragma once

#include "solids/extrusiontool.h"
#include "solids/lathe.h"

namespace caldrix {

// Places a lathe: its outline is drawn point by point as an extrusion's is, and turned about
// the axis that the tool's settings place beside it. UI thread only.
class AddLatheTool : public AddExtrusionKindTool<Lathe, AddLatheTool> {
 public:
  static constexpr int kToolIndex = 137;
  static constexpr int32_t kCommandText = 1562;
  static constexpr int kCursorEntry = 88;

  explicit AddLatheTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
