#pragma once

#include "foundation/math/point3.h"
#include "view/snap/snapengine.h"
#include "view/tools/tool.h"

namespace caldrix {

class Settings;
class SnapCanvas;

// Places the design's ruler origin with a click. While the tool is current the origin
// follows the snapped point under the cursor every tick (no undo step), two guide lines show
// it, and a left or right click turns the move into one undo step from the origin the tool
// found at activation to the clicked point. Leaving the tool without a click keeps the last
// shown origin and records nothing. UI thread only.
class SetRulerOriginTool : public Tool {
 public:
  static constexpr int kToolIndex = 89;
  static constexpr int kCommandId = 1804;
  // The half length of the guide lines, inches.
  static constexpr float kGuideReach = 36000.0f;

  SetRulerOriginTool() : Tool(kToolIndex) {}

  bool Activate() override;
  void Deactivate() override;
  void SetCursor() override;
  int GetCommandId() override { return kCommandId; }
  void OnTick() override;
  void Render() override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnRButtonDown(WindowPoint point) override;

  // The snap tip, the aids and the guide lines on `canvas`.
  void RenderOn(SnapCanvas& canvas);
  const Point3& rememberedOrigin() const { return remembered_; }
  SnapEngine& snap() { return snap_; }

 private:
  static Settings* settings();
  void Commit();

  Point3 remembered_;
  SnapEngine snap_;
};

}  // namespace caldrix
