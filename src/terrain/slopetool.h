#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/twopointtool.h"

namespace caldrix {

class Slope;

// Places a slope with two clicks on the ground: the first on the foot, the second in the
// direction in which the ground rises, its distance the run; until the second click a line
// from the foot follows the cursor. A second click closer than the shortest run is refused and
// the tool waits for another. One undoable step; Esc leaves the tool. UI thread only.
class AddSlopeTool : public AddTwoPointTool {
 public:
  static constexpr int kToolIndex = 67;
  static constexpr int32_t kCommandText = 1533;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddSlopeTool(int toolIndex = kToolIndex)
      : AddTwoPointTool(toolIndex, TwoPointEntry::Band::kLine) {}

  // The new slope from the foot `first` and the point `second` it rises towards, not yet in
  // the design; null when the two are too close.
  static Slope* CreateFromPoints(const Point3& first, const Point3& second);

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
