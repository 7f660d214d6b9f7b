#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Slope;

// Places a slope with two clicks on the ground: the first on the foot, the second in the
// direction in which the ground rises, its distance the run. A second click closer than the
// shortest run is refused and the tool waits for another. One undoable step. UI thread only.
class AddSlopeTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 67;
  static constexpr int32_t kCommandText = 1533;
  static constexpr uint32_t kPickMask = 0x10000;

  explicit AddSlopeTool(int toolIndex = kToolIndex) : AddShapeTool(toolIndex) {}

  // The new slope from the two entered points, not yet in the design; null without two
  // points or when they are too close.
  Slope* CreateFromPoints();

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  // The second point makes the slope at once.
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
