#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/footprinttool.h"

namespace caldrix {

// Places a ramp: two clicks give the corners of its footprint; its heights come from the
// tool's page. Shift makes the footprint a square. With Ctrl held at the second click the
// tool stays for a further ramp. UI thread only.
class AddRampTool : public AddFootprintTool {
 public:
  static constexpr int kToolIndex = 136;
  static constexpr int32_t kCommandText = 1559;
  static constexpr int kCursorEntry = 83;
  // Points drop onto the surfaces of other objects, as for the other solids.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddRampTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  Object* MakeFromFootprint(const float rect[4], float y) override;
};

}  // namespace caldrix
