#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/footprinttool.h"

namespace caldrix {

// Adds an animated object: two clicks give opposite corners of its influence box on the
// ground (Shift makes it square and keeps the box at the first point's height). The box is
// as high as half its longer side, at most 12 inches, and gets a path straight ahead. UI
// thread only.
class AddAnimObjTool : public AddFootprintTool {
 public:
  static constexpr int kToolIndex = 110;
  static constexpr int32_t kCommandText = 1611;
  static constexpr int kCursorEntry = 102;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddAnimObjTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  Object* MakeFromFootprint(const float rect[4], float y) override;
};

}  // namespace caldrix
