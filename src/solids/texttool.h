#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/clickplacetool.h"

namespace caldrix {

// Places one 3D text per click with the settings of its page: while the tool is armed a
// preview text follows the cursor over the surfaces of objects (the tops of pools and solids)
// and the ground, snapped; at the click the text editor asks for the text (unless the
// "PromptText" option is 0) and OK adds the text as one undoable step. Cancelling the editor
// adds nothing and leaves the tool; Esc or another tool drops the preview. UI thread only.
class AddTextTool : public ClickPlaceTool {
 public:
  static constexpr int kToolIndex = 101;
  static constexpr int kCommandId = 1537;
  // The surfaces the text is placed on before the ground.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddTextTool(int toolIndex = kToolIndex) : ClickPlaceTool(toolIndex) {}
  ~AddTextTool() override;

  // Sets the preview text up at `point` from the tool's settings.
  void ApplySettings(const Point3& point) override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }

 protected:
  uint32_t PickMask() const override { return kPickMask; }
  // Asks for the text first; Cancel drops it and leaves the tool.
  void Place(Object& made) override;
};

}  // namespace caldrix
