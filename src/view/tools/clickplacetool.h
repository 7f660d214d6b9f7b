#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

class Object;

// The base of the creation tools that place one object per click (texts, symbols, photo
// accessories): while the tool is armed a preview with the settings of the tool's page follows
// the cursor, snapped, over the surfaces of PickMask (the ground only by default); a click
// hands it to Place, which commits it as one undoable step unless the kind asks first. Esc or
// another tool drops the preview. UI thread only.
class ClickPlaceTool : public CreateTool {
 public:
  explicit ClickPlaceTool(int toolIndex) : CreateTool(toolIndex) {}

  // Places the preview at the (snapped) point under the cursor, making it first if needed.
  void UpdatePreview() {
    if (!armed()) return;
    preview_.FollowCursor(point_, snap_, PickMask(), GetObjectTypeId(),
                          [this](const Point3& q) { ApplySettings(q); });
  }
  // Sets the preview up at `point` from the tool's settings.
  virtual void ApplySettings(const Point3& point) = 0;
  Object* preview() const { return preview_.get(); }

  // ---- CreateTool ------------------------------------------------------------------------
  // Also drops the preview.
  void RestoreSelection() override {
    CreateTool::RestoreSelection();
    preview_.Discard();
  }

  // ---- Tool ------------------------------------------------------------------------------
  bool OnMouseMove(WindowPoint point) override {
    if (!Tool::OnMouseMove(point)) UpdatePreview();
    return true;
  }
  bool OnLButtonDown(WindowPoint point) override {
    if (CreateTool::OnLButtonDown(point)) return true;
    UpdatePreview();
    if (Object* made = preview_.Release()) Place(*made);
    return true;
  }

 protected:
  // The surfaces the preview is placed on before the ground; 0 the ground only.
  virtual uint32_t PickMask() const { return 0; }
  // The preview taken out of the design at the click: committed as one undoable step.
  virtual void Place(Object& made) { Commit(&made, GetCommandId()); }

  PlacementPreview preview_;
};

}  // namespace caldrix
