#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

class Accessory;

// Places one library model per click. While the tool is armed a preview accessory, built
// with the model and settings of the tool's panel, follows the cursor over the surfaces;
// a click commits it as one undoable creation. A model that sticks to surfaces is turned to
// face the wall, fence or other surface under the cursor. Kinds that place like accessories
// derive from it and replace the panel, kind, settings, preview and its placement.
// UI thread only.
class AddAccessoryTool : public AddPreviewTool {
 public:
  static constexpr int kToolIndex = 45;
  static constexpr int kCommandId = 1500;
  // The surfaces and the mode of the point pick under the cursor.
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  explicit AddAccessoryTool(int toolIndex = kToolIndex) : AddPreviewTool(toolIndex) {}
  ~AddAccessoryTool() override;

  // Places the preview at the (snapped) point under the cursor, making it first if needed.
  virtual void UpdatePreview();
  // Makes the preview at `point` and puts it into the design in a live change.
  virtual void CreatePreview(const Point3& point);
  // Places the preview at `point` from the tool's settings: model (13), elevation (16) and
  // align to terrain (15).
  virtual void ApplySettings(const Point3& point);
  virtual uint32_t GetPickMask() { return kPickMask; }
  virtual int GetPickMode() { return kPickMode; }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }

 protected:
  void FollowCursor() override { UpdatePreview(); }
};

// The settings of new accessories, shared by every accessory tool of the session: the
// accessory kind's template, copied when first asked for.
std::vector<Prop>& AccessoryToolDefaults();

// What the accessory tools read of their settings: the model (row 13, empty without it), the
// elevation (row 16, 0 without it) and whether the accessory aligns to the terrain (row 15
// above 0).
struct AccessoryToolSettings {
  std::string modelPath;
  float elevation = 0.0f;
  bool alignToTerrain = false;
};
AccessoryToolSettings ReadAccessoryToolSettings(const std::vector<Prop>& props);

}  // namespace caldrix
