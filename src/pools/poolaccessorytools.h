#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one pool light per click: the preview follows the cursor over pool walls, floors and
// the ground, turned to face the surface under it (level where nothing is hit), at the tool
// page's elevation. UI thread only.
class AddPoolLightTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 58;
  static constexpr int kCommandId = 1547;
  static constexpr int kPickMode = 8;

  explicit AddPoolLightTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  void ApplySettings(const Point3& point) override;
  int GetPickMode() override { return kPickMode; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

// Places one pool accessory per click, as any accessory, from the pool accessory library.
class AddPoolAccessoryTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 59;
  static constexpr int kCommandId = 1548;

  explicit AddPoolAccessoryTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
