#pragma once

#include <cstdint>
#include <vector>

#include "buildings/wallobjecttool.h"
#include "objects/prop.h"

namespace caldrix {

// "Světlo na domě" on the Stavba page: hangs a lamp on a wall of an existing house.
class AddBuildingLightTool : public AddWallObjectTool {
 public:
  static constexpr int kToolIndex = 21;
  static constexpr int32_t kCommandText = 1503;

  explicit AddBuildingLightTool(int toolIndex = kToolIndex)
      : AddWallObjectTool(toolIndex, kCommandText) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  // The lamp's model and light settings from the tool's page.
  void ApplySettings(Object& object) override;
};

}  // namespace caldrix
