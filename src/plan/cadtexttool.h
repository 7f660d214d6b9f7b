#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

// Places one plan text per click: while the tool is armed a preview text with the settings of
// the tool's page follows the cursor on the ground, snapped; at the click the text editor asks
// for the text (unless the "PromptText" option is 0) and OK adds the text as one undoable step,
// on top of the design's plan objects. Cancelling the editor adds nothing and leaves the tool;
// Esc or another tool drops the preview. The photo text tool places its kind the same way.
// UI thread only.
class AddCadTextTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 126;
  static constexpr int kCommandId = 1662;

  explicit AddCadTextTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}
  ~AddCadTextTool() override;

  // Places the preview at the (snapped) ground point under the cursor, making it first if
  // needed.
  void UpdatePreview();
  // Sets the preview text up at `point` from the tool's settings.
  virtual void ApplySettings(const Point3& point);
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

 protected:
  PlacementPreview preview_;
};

}  // namespace caldrix
