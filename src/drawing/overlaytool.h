#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/math/point2.h"
#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

// Lays overlays on the ground: a preview of the page's settings (picture, size, angle)
// follows the cursor over the ground; each click commits one overlay as one undoable
// creation. UI thread only.
class AddOverlayTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 100;
  static constexpr int kCommandId = 1519;
  static constexpr uint32_t kPickMask = 0x10000;
  static constexpr int kPickMode = 2;

  explicit AddOverlayTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddOverlayTool() override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override;
  // The size the preview is laid with: none keeps the settings' size.
  virtual std::optional<Point2> PreviewSize() { return std::nullopt; }
};

}  // namespace caldrix
