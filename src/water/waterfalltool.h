#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one waterfall per click with the model, elevation and light settings of the tool's
// page (the kind's settings, the defaults of the next waterfall); Ctrl keeps the tool. Every
// new waterfall starts with its flowing water on. UI thread only.
class AddWaterfallTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 62;
  static constexpr int kCommandId = 1539;

  explicit AddWaterfallTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  // Sets the preview up at `point`: model (row 13) and elevation (row 16) of the settings.
  void ApplySettings(const Point3& point) override;

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
