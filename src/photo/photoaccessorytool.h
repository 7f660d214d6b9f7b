#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/clickplacetool.h"

namespace caldrix {

// Places one photo accessory per click on the photograph's ground: a preview with the tool
// page's model follows the cursor, snapped, and a click adds it as one undoable step (with
// Ctrl held the tool stays for the next). Esc or another tool drops the preview. UI thread
// only.
class AddPhotoAccessoryTool : public ClickPlaceTool {
 public:
  static constexpr int kToolIndex = 143;
  static constexpr int kCommandId = 1500;

  explicit AddPhotoAccessoryTool(int toolIndex = kToolIndex) : ClickPlaceTool(toolIndex) {}
  ~AddPhotoAccessoryTool() override;

  // Places the preview at `point` with the tool's model, elevation and terrain alignment (a
  // photograph has no surfaces to stand on but its ground).
  void ApplySettings(const Point3& point) override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  // The photo accessory's settings, shared by the session's photo accessory tools.
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
};

}  // namespace caldrix
