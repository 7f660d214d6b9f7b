#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallobjecttool.h"
#include "objects/prop.h"

namespace caldrix {

// "Okno" on the Stavba page: sets a window into a wall of an existing house.
class AddWindowTool : public AddWallObjectTool {
 public:
  static constexpr int kToolIndex = 20;
  static constexpr int32_t kCommandText = 1540;

  explicit AddWindowTool(int toolIndex = kToolIndex) : AddWallObjectTool(toolIndex, kCommandText) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
};

}  // namespace caldrix
