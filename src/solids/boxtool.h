#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// Places a box: two clicks give the corners of its footprint, and the box comes out as tall
// as the footprint's longer side. Shift makes the footprint a square. With Ctrl held at the
// second click the tool stays for a further box. UI thread only.
class AddBoxTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 133;
  static constexpr int32_t kCommandText = 1558;
  static constexpr int kCursorEntry = 82;
  // Points drop onto the surfaces of other objects.
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddBoxTool(int toolIndex = kToolIndex);

  // The footprint through `first` and `second` as min x, min z, max x, max z; with `square`
  // the second corner moves so that the depth equals the width (a depth of 0 when the two
  // points lie level in z).
  static void Footprint(const Point3& first, const Point3& second, bool square, float out[4]);

  // ---- AddShapeTool ---------------------------------------------------------------------
  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override { return 0; }
  bool AllowsRightAngles() override { return false; }
  // The second point makes the box at once.
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;
};

}  // namespace caldrix
