#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/createtool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

// Places one photo accessory per click on the photograph's ground: a preview with the tool
// page's model follows the cursor, snapped, and a click adds it as one undoable step (with
// Ctrl held the tool stays for the next). Esc or another tool drops the preview. UI thread
// only.
class AddPhotoAccessoryTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 143;
  static constexpr int kCommandId = 1500;

  explicit AddPhotoAccessoryTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}
  ~AddPhotoAccessoryTool() override;

  // Places the preview at the (snapped) ground point under the cursor, making it first if
  // needed.
  void UpdatePreview();
  // Places the preview at `point` with the tool's model, elevation and terrain alignment.
  virtual void ApplySettings(const Point3& point);
  Object* preview() const { return preview_.get(); }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  // The photo accessory's settings, shared by the session's photo accessory tools.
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
