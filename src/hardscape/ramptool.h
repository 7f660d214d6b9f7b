#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// Places a ramp: two clicks give the corners of its footprint; its heights come from the
// tool's page. Shift makes the footprint a square. With Ctrl held at the second click the
// tool stays for a further ramp. UI thread only.
class AddRampTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 136;
  static constexpr int32_t kCommandText = 1559;
  static constexpr int kCursorEntry = 83;
  // Points drop onto the surfaces of other objects, as for the other solids.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddRampTool(int toolIndex = kToolIndex);

  // ---- AddShapeTool ---------------------------------------------------------------------
  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  // The second point makes the ramp at once.
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;
};

}  // namespace caldrix
