#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one sprinkler head per click with the sector, radius, elevation, transparency, line
// style and walkthrough option of the tool's page; the preview shows its watered area while it
// follows the cursor. Ctrl keeps the tool. UI thread only.
class AddSprinklerHeadTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 66;
  static constexpr int kCommandId = 1534;

  explicit AddSprinklerHeadTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  // Sets the preview head up at `point` from the tool's settings.
  void ApplySettings(const Point3& point) override;

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

// The settings of new sprinkler heads, shared by every sprinkler head tool of the session: the
// kind's template, copied when first asked for.
std::vector<Prop>& SprinklerHeadToolDefaults();

}  // namespace caldrix
