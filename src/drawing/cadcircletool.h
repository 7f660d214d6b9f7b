#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a plan circle on the ground in the way chosen on its page: from the centre and a point
// on the circle, from the two ends of a diameter, or through three points. The circle is made as
// soon as its points are in; points that give no circle (coincident, collinear) make nothing:
// a second point is taken back, a third waits for Backspace. One undoable step. UI thread only.
class AddCadCircleTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 120;
  static constexpr int32_t kCommandText = 1669;
  static constexpr int kCursorEntry = 60;
  static constexpr int32_t kCentreOption = 35;
  static constexpr int32_t kDiameterOption = 36;
  static constexpr int32_t kThreePointOption = 37;
  enum Mode { kCentreAndRadius = 0, kDiameter = 1, kThreePoints = 2 };
  // Radii outside these make no circle.
  static constexpr float kSmallestRadius = 0.01f;
  static constexpr float kLargestRadius = 36000.0f;

  explicit AddCadCircleTool(int toolIndex = kToolIndex);

  // The mode the page's options choose: the first chosen wins, three points when none is.
  Mode CurrentMode();
  // The circle outline through the first points of `points` in `mode`; empty when they give
  // none.
  static std::vector<CurvePoint> CircleOutline(const std::vector<Point3>& points, Mode mode);

  std::vector<Prop>& GetDefaultProps() override;
  // The circle's own page, whose options choose the mode.
  int32_t GetPageTypeId() override;
  bool AllowsRightAngles() override { return false; }
  void OnPointAdded() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // Markers on every point; with "AutoDim" the radius, diameter or chord drawn and measured.
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
