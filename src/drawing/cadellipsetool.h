#pragma once

#include <cstdint>
#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/box3.h"
#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a plan ellipse on the ground from its centre and a corner of its box, or from two
// opposite corners, as chosen on its page; Shift gives a circle. It is made at the second click;
// a box without width or depth makes nothing and the second point is taken back. One undoable
// step. UI thread only.
class AddCadEllipseTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 119;
  static constexpr int32_t kCommandText = 1654;
  static constexpr int kCursorEntry = 59;
  static constexpr int32_t kCentreOption = 35;
  static constexpr int32_t kCornersOption = 36;

  explicit AddCadEllipseTool(int toolIndex = kToolIndex);

  // Whether the page draws from the centre (the default: unless two corners are chosen).
  bool CentreMode();
  // The box of the ellipse of the first two of `points`, at height 0; `circle` makes it square.
  static Box3 EllipseBox(const std::vector<Point3>& points, bool centreMode, bool circle);

  std::vector<Prop>& GetDefaultProps() override;
  // The ellipse's own page, whose options choose the way it is drawn.
  int32_t GetPageTypeId() override;
  bool AllowsRightAngles() override { return false; }
  bool AllowsLineSnaps() override { return false; }
  void OnPointAdded() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // The centre marked in centre mode; with "AutoDim" the two semi-axes drawn and measured.
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;

 private:
  std::vector<CurvePoint> Outline(const std::vector<Point3>& points);
};

}  // namespace caldrix
