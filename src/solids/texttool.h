#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

// Places one 3D text per click with the settings of its page: while the tool is armed a
// preview text follows the cursor over the surfaces of objects (the tops of pools and solids)
// and the ground, snapped; at the click the text editor asks for the text (unless the
// "PromptText" option is 0) and OK adds the text as one undoable step. Cancelling the editor
// adds nothing and leaves the tool; Esc or another tool drops the preview. UI thread only.
class AddTextTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 101;
  static constexpr int kCommandId = 1537;
  // The surfaces the text is placed on before the ground.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddTextTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}
  ~AddTextTool() override;

  // Places the preview at the (snapped) point under the cursor, making it first if needed.
  void UpdatePreview();
  // Sets the preview text up at `point` from the tool's settings.
  void ApplySettings(const Point3& point);
  Object* preview() const { return preview_.get(); }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  // Also drops the preview.
  void RestoreSelection() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 private:
  PlacementPreview preview_;
};

}  // namespace caldrix
