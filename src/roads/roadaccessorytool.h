#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one road accessory per click at the model's own size, unrotated, at the elevation of
// the tool's page; never turned to the ground or snapped to a surface. Ctrl keeps the tool.
// UI thread only.
class AddRoadAccessoryTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 96;
  static constexpr int kCommandId = 1572;

  explicit AddRoadAccessoryTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
