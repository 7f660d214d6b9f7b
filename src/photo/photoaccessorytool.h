#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorytool.h"

namespace caldrix {

// Places one photo accessory per click on the photograph's ground: a preview with the tool
// page's model follows the cursor, a click adds it as one undoable step. UI thread only.
class AddPhotoAccessoryTool : public AddAccessoryTool {
 public:
  static constexpr int kToolIndex = 143;
  static constexpr int kCommandId = 1500;

  explicit AddPhotoAccessoryTool(int toolIndex = kToolIndex) : AddAccessoryTool(toolIndex) {}

  int32_t GetObjectTypeId() override;
  // The photo accessory's settings, shared by the session's photo accessory tools.
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
