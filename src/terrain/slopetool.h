#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Places a slope with two points on the ground: the first on the foot, the second in the
// direction in which the ground rises, its distance the run. Either button enters a point;
// Shift keeps the direction on an axis or a diagonal, Backspace takes the foot back and Enter
// types the second point as an angle and a distance. Until the second point an arrow from the
// foot follows the cursor. A second point within 28 pixels of the foot on screen, or closer
// than the shortest run, is ignored and the tool waits for another. One undoable step; Esc
// leaves the tool. UI thread only.
class AddSlopeTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 67;
  static constexpr int32_t kCommandText = 1533;
  static constexpr int kCursorEntry = 29;
  static constexpr uint32_t kPickMask = 0x10000;
  // The direction arrow's scale and colour.
  static constexpr float kArrowScale = 6.0f;
  static constexpr uint32_t kArrowColour = 0xFFFFFFFFu;

  explicit AddSlopeTool(int toolIndex = kToolIndex);

  // ---- CreateTool ------------------------------------------------------------------------
  std::vector<Prop>& GetDefaultProps() override;

  // ---- AddShapeTool ----------------------------------------------------------------------
  // The second point makes the slope, unless it lies too near the foot.
  void OnPointAdded() override;
  // No outline: the arrow alone shows where the slope will rise.
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;
  bool AllowsLineSnaps() override { return false; }

  // ---- Tool ------------------------------------------------------------------------------
  // A plain right click enters a point as a left click does: there is no open line to end.
  bool OnRButtonUp(WindowPoint point) override;
  bool AcceptsOutline() override { return false; }

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
