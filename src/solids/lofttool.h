#pragma once

#include "solids/extrusiontool.h"
#include "solids/loft.h"

namespace caldrix {

// Places a loft: its section is drawn point by point as an extrusion's outline is, and a
// straight path is laid in front of it, to be edited point by point afterwards. UI thread
// only.
class AddLoftTool : public AddExtrusionKindTool<Loft, AddLoftTool> {
 public:
  static constexpr int kToolIndex = 138;
  static constexpr int32_t kCommandText = 1600;
  static constexpr int kCursorEntry = 89;

  explicit AddLoftTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
