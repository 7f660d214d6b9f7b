#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places a vertical dimension with one click: a live one in the settings of the tool's page
// follows the cursor over the ground; Ctrl keeps the tool for the next one. UI thread only.
class AddVertDimTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 103;
  static constexpr int kCommandId = 1613;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddVertDimTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  uint32_t GetPickMask() override { return kPickMask; }

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
