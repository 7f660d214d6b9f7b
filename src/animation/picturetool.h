#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/previewtool.h"

namespace caldrix {

// Places pictures: the tool's current picture stands on the ground under the cursor and a
// click places it as one undoable step (Ctrl keeps the tool for the next one). UI thread only.
class AddPictureTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 47;
  static constexpr int kCommandId = 1524;
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  explicit AddPictureTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override;
};

}  // namespace caldrix
