#pragma once

#include <vector>

#include "foundation/math/point3.h"
#include "view/snap/snapengine.h"
#include "view/tools/tool.h"

namespace caldrix {

class Object;
class SnapCanvas;

// Calibrates the scale of the selected overlays (scanned plans, aerial pictures): two clicked
// points whose real distance the user knows (snapped; Shift keeps the line on an axis or a
// diagonal, Enter types the second point as an angle and a distance, Backspace takes the
// first back), then the dialog asks that distance, and every overlay selected when the tool
// started is scaled by typed / measured as one undoable step. Two points on the same ground
// position are refused with a message. The tool returns to the move tool afterwards,
// confirmed or not. UI thread only.
class ResizeOverlayTool : public Tool {
 public:
  static constexpr int kToolIndex = 87;
  static constexpr int kCommandId = 1813;
  static constexpr int kCursor = 98;
  static constexpr uint32_t kSamePointMessage = 41140;

  ResizeOverlayTool();
  ~ResizeOverlayTool() override;

  // The ground-plane distance of two points.
  static float GroundDistance(const Point3& a, const Point3& b);
  // Scales `targets` by `typed` / the distance of `a` and `b`: false (and a message, nothing
  // changed) when the two lie on one ground position.
  static bool Resize(const std::vector<Object*>& targets, const Point3& a, const Point3& b,
                     float typed);

  const std::vector<Point3>& points() const { return points_; }
  const std::vector<Object*>& targets() const { return targets_; }
  const Point3& currentPoint() const { return current_; }
  void RenderOn(SnapCanvas& canvas);

  bool Activate() override;
  void Deactivate() override;
  void SetCursor() override;
  int GetCommandId() override { return kCommandId; }
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;

 private:
  void Track(WindowPoint point);
  void Pick(WindowPoint point);
  void AddPoint(const Point3& point);
  void Finish();

  std::vector<Point3> points_;
  Point3 current_;
  SnapEngine snap_;
  std::vector<Object*> targets_;
};

}  // namespace caldrix
