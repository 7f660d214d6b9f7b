#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one jumping jet per click with the values of the tool's page (the kind's settings);
// Ctrl keeps the tool for more. UI thread only.
class AddJumpingJetTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 64;
  static constexpr int kCommandId = 1516;

  explicit AddJumpingJetTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
