#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"
#include "view/tools/clickplacetool.h"

namespace caldrix {

// Places one plan symbol per click: while the tool is armed a preview symbol with the settings
// of the tool's page follows the cursor on the ground, snapped; a click adds it as one
// undoable step (Ctrl keeps the tool for the next one). Choosing another symbol on the page
// brings the preview to that symbol's own size and shows the size on the page. UI thread only.
class AddCadSymbolTool : public ClickPlaceTool {
 public:
  static constexpr int kToolIndex = 130;
  static constexpr int kCommandId = 1659;

  explicit AddCadSymbolTool(int toolIndex = kToolIndex) : ClickPlaceTool(toolIndex) {}
  ~AddCadSymbolTool() override;

  // Sets the preview symbol up at `point` from the tool's settings.
  void ApplySettings(const Point3& point) override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  // Also forgets the last symbol file.
  void RestoreSelection() override;
  int GetCommandId() override { return kCommandId; }

 protected:
  // On top of the design's plan objects.
  void Place(Object& made) override;

 private:
  std::string lastPath_;  // the symbol file of the last set-up
};

}  // namespace caldrix
