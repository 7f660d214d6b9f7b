#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

// Places one plan symbol per click: while the tool is armed a preview symbol with the settings
// of the tool's page follows the cursor on the ground, snapped; a click adds it as one
// undoable step (Ctrl keeps the tool for the next one). Choosing another symbol on the page
// brings the preview to that symbol's own size and shows the size on the page. UI thread only.
class AddCadSymbolTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 130;
  static constexpr int kCommandId = 1659;

  explicit AddCadSymbolTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}
  ~AddCadSymbolTool() override;

  // Places the preview at the (snapped) ground point under the cursor, making it first if
  // needed.
  void UpdatePreview();
  // Sets the preview symbol up at `point` from the tool's settings.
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
  std::string lastPath_;  // the symbol file of the last set-up
};

}  // namespace caldrix
