#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/twopointtool.h"

namespace caldrix {

class HeightPainter;

// Places a height painter with two clicks on opposite corners of its rectangle; until the
// second click the rectangle follows the cursor. A rectangle narrower than the smallest side
// is refused and the tool waits for another second corner. One undoable step; Esc leaves the
// tool. UI thread only.
class AddHeightPainterTool : public AddTwoPointTool {
 public:
  static constexpr int kToolIndex = 70;
  static constexpr int32_t kCommandText = 1606;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddHeightPainterTool(int toolIndex = kToolIndex)
      : AddTwoPointTool(toolIndex, TwoPointEntry::Band::kRectangle) {}

  // The new painter over the rectangle of corners `a` and `b`, not yet in the design; null
  // when the rectangle is too small.
  static HeightPainter* CreateFromPoints(const Point3& a, const Point3& b);

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- AddTwoPointTool -------------------------------------------------------------------
  bool FinishTwoPoints(const Point3& a, const Point3& b) override;
  uint32_t GetPickMask() override { return kPickMask; }

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandText; }
};

}  // namespace caldrix
