#pragma once

#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "view/snap/snapengine.h"
#include "view/tools/tool.h"

namespace caldrix {

class SnapCanvas;

// Mirrors the selected objects across a vertical plane: two clicks set the axis in the
// ground plane (Shift keeps it on an axis or a diagonal, Enter types the second point as an
// angle and a distance, Backspace takes the first back), and reflected copies of the
// selection are pasted as one undo step while the objects themselves stay. The selected
// objects offer their own snap candidates. Nothing happens with nothing selected or in
// sub-object editing mode. UI thread only.
class MirrorTool : public Tool {
 public:
  static constexpr int kToolIndex = 14;
  static constexpr int kCommandId = 1715;
  static constexpr int kHelpTopic = 213;
  static constexpr int kCursor = 90;

  MirrorTool();

  // The reflection across the vertical plane through `p0` and `p1` (heights unchanged).
  static Matrix ReflectionAcross(const Point3& p0, const Point3& p1);

  const std::vector<Point3>& axisPoints() const { return axis_; }
  const Point3& currentPoint() const { return current_; }
  SnapEngine& snap() { return snap_; }
  // The rubber line, the markers and the snap tip on `canvas`.
  void RenderOn(SnapCanvas& canvas);

  bool Activate() override;
  void Deactivate() override;
  void SetCursor() override;
  int GetCommandId() override { return kCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;

 private:
  void Pick(WindowPoint point);
  void AddAxisPoint(const Point3& point);
  void Execute();

  Point3 current_;
  std::vector<Point3> axis_;
  SnapEngine snap_;
};

}  // namespace caldrix
