#pragma once

#include "foundation/math/point3.h"
#include "view/tools/movetool.h"

namespace caldrix {

// Tool 16, the move a selected door, window or house light takes in place of the plain move:
// the drag follows the pointer on the house (walls and roof), and the child slides along the
// walls to the wall point nearest it, round the corners. Off every house the child stays
// where it is. UI thread only.
class MoveBuildingChildTool : public MoveTool {
 public:
  static constexpr int kToolIndex = 16;
  static constexpr int32_t kPickMask = 0x90010;

  explicit MoveBuildingChildTool(int toolIndex = kToolIndex) : MoveTool(toolIndex) {}

  bool OnLButtonDown(WindowPoint point) override;
  void UpdateMove(TranslateObj& record) override;

 private:
  // The point under the pointer on a house, at height 0; false when no house is there.
  bool PickBuilding(WindowPoint point, Point3& hit);
};

}  // namespace caldrix
