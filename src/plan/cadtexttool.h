#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/clickplacetool.h"

namespace caldrix {

// Places one plan text per click: while the tool is armed a preview text with the settings of
// the tool's page follows the cursor on the ground, snapped; at the click the text editor asks
// for the text (unless the "PromptText" option is 0) and OK adds the text as one undoable step,
// on top of the design's plan objects. Cancelling the editor adds nothing and leaves the tool;
// Esc or another tool drops the preview. The photo text tool places its kind the same way.
// UI thread only.
class AddCadTextTool : public ClickPlaceTool {
 public:
  static constexpr int kToolIndex = 126;
  static constexpr int kCommandId = 1662;

  explicit AddCadTextTool(int toolIndex = kToolIndex) : ClickPlaceTool(toolIndex) {}
  ~AddCadTextTool() override;

  // Sets the preview text up at `point` from the tool's settings.
  void ApplySettings(const Point3& point) override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }

 protected:
  // Asks for the text first; Cancel drops it and leaves the tool.
  void Place(Object& made) override;
};

}  // namespace caldrix
