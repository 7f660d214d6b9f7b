#pragma once

#include <cstdint>
#include <vector>

#include "drawing/cadboxtool.h"
#include "foundation/curves/curvepoint.h"

namespace caldrix {

// Draws a plan rectangle with rounded corners from two clicked corners (Shift: a square) on the
// ground; the corner radius is the page's ("Poloměr"), limited to half the shorter side. A box
// without width or depth makes nothing. One undoable step. UI thread only.
class AddCadRoundRectTool : public AddCadBoxTool {
 public:
  static constexpr int kToolIndex = 123;
  static constexpr int32_t kCommandText = 1656;
  static constexpr int kCursorEntry = 62;
  static constexpr int32_t kRadiusProp = 35;

  explicit AddCadRoundRectTool(int toolIndex = kToolIndex);

  int32_t GetPageTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // The cursor marked; with "AutoDim" the sides of the clicked corners' box measured (under
  // Shift too: the box as clicked, not the square).
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;
  // The radius the last outline was rounded with.
  float radiusUsed() const { return radiusUsed_; }

 protected:
  bool FillFromPoints(Object& made, bool closed) override;

 private:
  // The rounded outline of the first two of `points`; empty for a box without area.
  std::vector<CurvePoint> BuildOutline(const std::vector<Point3>& points);

  float radiusUsed_ = 0.0f;
};

}  // namespace caldrix
