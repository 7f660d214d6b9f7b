#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "annotation/pointdimtool.h"
#include "foundation/math/point3.h"

namespace caldrix {

// Places a linear dimension with three clicks: the two measured points, then a point the
// dimension line passes through. A preview follows the cursor from the first click on; Shift
// keeps the measured points on a 45-degree direction, Enter types the next point's distance
// and angle, a right click places a point like a left one, and a second click within 7 pixels
// of the first is ignored (a double click makes no zero-length dimension). The dimension is
// one undoable step; with Ctrl held the tool stays for the next one. UI thread only.
class AddCadDimTool : public AddPointDimTool {
 public:
  static constexpr int kToolIndex = 124;
  static constexpr int kCommandId = 1660;
  static constexpr int kCursorEntry = 65;
  // Two clicks nearer than this (pixels at 96 dpi) are one.
  static constexpr int kLeastClickDistance = 7;

  explicit AddCadDimTool(int toolIndex = kToolIndex) : AddPointDimTool(toolIndex) {}
  ~AddCadDimTool() override;

  // The four dimension points for the clicked points and the cursor: one point measures to the
  // cursor; two give the line through the cursor's offset, parallel to them.
  static std::array<Point3, 4> DimensionPoints(const std::vector<Point3>& points,
                                               const Point3& cursor);
  // Takes `cursor` as the point under the mouse (constrained by Shift) and places a point;
  // the third commits the dimension.
  void AddPoint(const Point3& cursor) override;

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }
  void SetCursor() override;
  void Render() override;
  bool OnRButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;

 protected:
  // The cursor point under the mouse, snapped from the last point.
  void TrackCursor() override;
  void UpdatePreview() override;
};

}  // namespace caldrix
