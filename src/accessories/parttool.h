#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one library part per click, at the model's own size, unrotated, at the elevation of
// the tool's page. UI thread only.
class AddPartTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 139;
  static constexpr int kCommandId = 1563;

  explicit AddPartTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  // Sets the preview part up at `point` from the tool's settings: model (13), elevation (16).
  void ApplySettings(const Point3& point) override;

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
