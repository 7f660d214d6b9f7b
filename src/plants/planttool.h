#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

// Places single plants: a preview plant built from the plant settings of the tool's panel
// follows the cursor over the ground, and each click adds it as one undoable creation (with
// Ctrl held the tool stays for the next plant). With "turn randomly" on every plant gets its
// own random heading, drawn again after each click. UI thread only.
class AddPlantTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 48;
  static constexpr int kCommandId = 1525;
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  explicit AddPlantTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddPlantTool() override;

  // Places the preview at the point under the cursor, making it first when needed.
  void UpdatePreview();
  void CreatePreview(const Point3& point);
  // Sets the preview up from the panel: plant file (13), elevation (14), random heading (23).
  void ApplySettings(const Point3& point);
  float heading() const { return heading_; }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  bool Activate() override;
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override { UpdatePreview(); }
  // Each plant placed draws a new heading.
  void OnPlaced() override { NewHeading(); }

 private:
  void NewHeading();

  float heading_ = 0;
};

}  // namespace caldrix
