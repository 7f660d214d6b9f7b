#pragma once

#include <cstdint>
#include <vector>

#include "drawing/cadarctool.h"

namespace caldrix {

// Draws a pie on the ground: the arc of the arc tool, drawn the same two ways, closed through
// its centre. A three-point pie takes its circle in the ground plane and makes nothing for radii
// outside the plan's range. One undoable step. UI thread only.
class AddCadPieTool : public AddCadArcTool {
 public:
  static constexpr int kToolIndex = 121;
  static constexpr int32_t kCommandText = 1657;
  static constexpr int kCursorEntry = 58;
  // Three-point radii outside these make no pie.
  static constexpr double kSmallestRadius = 0.01;
  static constexpr double kLargestRadius = 36000.0;

  explicit AddCadPieTool(int toolIndex = kToolIndex);

  bool ThreePointArc(const std::vector<Point3>& points, Arc& arc) const override;
  // The arc's points with sharp ends, then a corner at the centre.
  std::vector<CurvePoint> Outline(const Arc& arc) const override;
  bool ClosedOutline(size_t pointCount) const override { return pointCount > 2; }
  bool DrawsThreePointRadius() const override { return false; }

  std::vector<Prop>& GetDefaultProps() override;
  int32_t GetPageTypeId() override;
};

}  // namespace caldrix
