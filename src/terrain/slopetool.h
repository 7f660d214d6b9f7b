#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/createtool.h"
#include "view/tools/twopointentry.h"

namespace caldrix {

class Slope;

// Places a slope with two clicks on the ground: the first on the foot, the second in the
// direction in which the ground rises, its distance the run; until the second click a line
// from the foot follows the cursor. A second click closer than the shortest run is refused and
// the tool waits for another. One undoable step; Esc leaves the tool. UI thread only.
class AddSlopeTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 67;
  static constexpr int32_t kCommandText = 1533;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddSlopeTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}

  // The new slope from the foot `first` and the point `second` it rises towards, not yet in
  // the design; null when the two are too close.
  static Slope* CreateFromPoints(const Point3& first, const Point3& second);

  const TwoPointEntry& entry() const { return entry_; }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandText; }
  bool Activate() override;
  void Deactivate() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 private:
  TwoPointEntry entry_{TwoPointEntry::Band::kLine};
};

}  // namespace caldrix
