#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one rock per click with the model, material and elevation of the tool's page; the
// preview follows the cursor at the model's own size. Ctrl keeps the tool for more rocks.
// UI thread only.
class AddRockTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 44;
  static constexpr int kCommandId = 1530;

  explicit AddRockTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
