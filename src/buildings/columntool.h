#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// "Sloup" on the Stavba page: stands one column per click where the cursor is, with the model
// and elevation of the tool's page; Ctrl keeps the tool for more. UI thread only.
class AddColumnTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 24;
  static constexpr int kCommandId = 1504;

  explicit AddColumnTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
