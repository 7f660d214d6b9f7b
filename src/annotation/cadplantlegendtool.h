#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

// Places plant legends: a preview legend with the tool's current defaults (the page's
// settings) follows the cursor on the ground; a click places it as one undoable step (Ctrl
// keeps the tool for the next one). UI thread only.
class AddCadPlantLegendTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 128;
  static constexpr int kCommandId = 1665;

  explicit AddCadPlantLegendTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddCadPlantLegendTool() override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override;
};

}  // namespace caldrix
