#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one 3D text per click with the settings of its page; the text follows the cursor
// over the surfaces until the click. UI thread only.
class AddTextTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 101;
  static constexpr int kCommandId = 1537;

  explicit AddTextTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  // Sets the preview text up at `point` from the tool's settings.
  void ApplySettings(const Point3& point) override;

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
