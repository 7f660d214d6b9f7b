#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallobjecttool.h"
#include "objects/prop.h"

namespace caldrix {

// "Dveře" on the Stavba page: sets a door into a wall of an existing house.
class AddDoorTool : public AddWallObjectTool {
 public:
  static constexpr int kToolIndex = 19;
  static constexpr int32_t kCommandText = 1508;

  explicit AddDoorTool(int toolIndex = kToolIndex) : AddWallObjectTool(toolIndex, kCommandText) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
};

}  // namespace caldrix
