#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new fence point by point: a right click ends it (two points at least), a click on
// the first point closes it there. The fence takes its style, elevation and layout switches
// from the tool's settings. UI thread only.
class AddFenceTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 25;
  static constexpr int32_t kCommandText = 1510;
  static constexpr int kCursorEntry = 21;
  static constexpr size_t kMinPoints = 2;

  explicit AddFenceTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  // Fences are built straight from point to point.
  int32_t GetPointType() override { return 0; }
  uint32_t GetPickMask() override { return 0; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 protected:
  // The entered points, a closed line ending on its first point (added unless the last one
  // already lies there); empty with fewer than two points.
  std::vector<Point3> TakeLinePoints(bool closed) const;
};

}  // namespace caldrix
