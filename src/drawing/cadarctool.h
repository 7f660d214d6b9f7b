#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/dpoint3.h"
#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws an open circular arc on the ground, as chosen on its page: from the centre, the start
// and a point giving the end direction, or through the start, the end and a point on the arc.
// It is made at the third click; points that give no arc (a start on the centre, collinear
// points) make nothing and stay until Backspace takes them back. In the centre way the preview
// notices which way the cursor crossed the start ray and keeps that direction for later arcs.
// One undoable step. UI thread only.
class AddCadArcTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 118;
  static constexpr int32_t kCommandText = 1653;
  static constexpr int kCursorEntry = 57;
  static constexpr int32_t kCentreOption = 35;
  static constexpr int32_t kThreePointOption = 36;

  // The circle and the angles (0 along +z, growing towards +x) of the arc that runs from
  // `start` up to `end`.
  struct Arc {
    DPoint3 centre;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
  };

  explicit AddCadArcTool(int toolIndex = kToolIndex);

  // Whether the page draws from the centre (the default: unless three points are chosen).
  bool CentreMode();
  // Whether the direction the preview detected runs the arc the other way round.
  bool Reversed() const { return reversed_; }

  // The centre-way arc of the first three of `points` (centre, start, end direction); false when
  // the start lies on the centre or the sweep is empty.
  static bool CentreArc(const std::vector<Point3>& points, bool reversed, Arc& arc);
  // The arc from points[0] to points[1] through points[2]; false when they give none.
  virtual bool ThreePointArc(const std::vector<Point3>& points, Arc& arc) const;
  // The outline of `arc` as this tool makes it.
  virtual std::vector<CurvePoint> Outline(const Arc& arc) const;
  virtual bool ClosedOutline(size_t pointCount) const;

  std::vector<Prop>& GetDefaultProps() override;
  // The arc's own page, whose options choose the way it is drawn.
  int32_t GetPageTypeId() override;
  bool AllowsRightAngles() override { return false; }
  void OnPointAdded() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

  // Markers on the first two points; with "AutoDim" the chord's length, then the sweep at the
  // centre (centre way) or the diameter (three points) with the radius to the cursor.
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;
  // Whether the three-point way draws the radius to the cursor (the pie shows its own).
  virtual bool DrawsThreePointRadius() const { return true; }

  // Follows the cursor (points[2]) round the centre: crossing the start ray near the start
  // direction decides which way the arc runs.
  void TrackDirection(const std::vector<Point3>& points);

 protected:
  AddCadArcTool(int toolIndex, int32_t commandText, int cursorEntry);
  bool FillFromPoints(Object& made, bool closed) override;
  bool ArcOf(const std::vector<Point3>& points, Arc& arc);

 private:
  double previousEnd_ = 0.0;
  int previousSide_ = 0;
  bool reversed_ = false;
};

// The ground-plane angle of `v`: 0 along +z, pi/2 along +x.
double ArcAngleOf(const DPoint3& v);

}  // namespace caldrix
