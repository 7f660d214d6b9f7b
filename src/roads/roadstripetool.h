#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Paints a new road stripe point by point (two points at least, each of the settings' curve
// type): a right click ends the line, a click on the first point closes it. UI thread only.
class AddRoadStripeTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 95;
  static constexpr int32_t kCommandText = 1570;
  static constexpr int kCursorEntry = 95;

  explicit AddRoadStripeTool(int toolIndex = kToolIndex);
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
