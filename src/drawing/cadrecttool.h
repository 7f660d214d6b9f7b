#pragma once

#include <cstdint>
#include <vector>

#include "drawing/cadboxtool.h"

namespace caldrix {

// Draws a plan rectangle from two clicked corners (Shift: a square) on the ground: four corner
// points, closed, with the rectangle kind's look. A rectangle without width or depth makes
// nothing. One undoable step. UI thread only.
class AddCadRectTool : public AddCadBoxTool {
 public:
  static constexpr int kToolIndex = 122;
  static constexpr int32_t kCommandText = 1655;
  static constexpr int kCursorEntry = 61;

  explicit AddCadRectTool(int toolIndex = kToolIndex);

  // The four corners of the box, in outline order.
  static std::vector<Point3> Corners(const Box3& box);

  int32_t GetPageTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // The first corner and the cursor marked; with "AutoDim" the two sides at the corner of
  // largest x and z measured.
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
