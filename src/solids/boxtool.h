#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/footprinttool.h"

namespace caldrix {

// Places a box: two clicks give the corners of its footprint, and the box comes out as tall
// as the footprint's longer side. Shift makes the footprint a square. With Ctrl held at the
// second click the tool stays for a further box. UI thread only.
class AddBoxTool : public AddFootprintTool {
 public:
  static constexpr int kToolIndex = 133;
  static constexpr int32_t kCommandText = 1558;
  static constexpr int kCursorEntry = 82;
  // Points drop onto the surfaces of other objects.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddBoxTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  Object* MakeFromFootprint(const float rect[4], float y) override;
};

}  // namespace caldrix
