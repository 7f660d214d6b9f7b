#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// Places a cylinder drawn as a circle: by its centre and a rim point, or (the template's
// "Two corner points") by two opposite rim points. The new cylinder's radii are the circle's
// and its height is the diameter. With Ctrl held at the second click the tool stays for a
// further cylinder. UI thread only.
class AddCylinderTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 134;
  static constexpr int32_t kCommandText = 1560;
  static constexpr int kCursorEntry = 84;
  static constexpr uint32_t kPickMask = 0x40000;
  // Creation modes.
  static constexpr int kCentreAndRim = 1;
  static constexpr int kTwoRimPoints = 2;

  explicit AddCylinderTool(int toolIndex = kToolIndex);

  // The circle through the first two of `points` in the template's mode (which it also
  // records): its centre (at height 0) and radius, measured in the ground plane.
  void GetCircle(const std::vector<Point3>& points, Point3& centre, float& radius);

  int mode() const { return mode_; }

  // ---- AddShapeTool ---------------------------------------------------------------------
  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override { return 1; }
  bool AllowsRightAngles() override { return false; }
  void OnPointAdded() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                    const std::vector<Point3>& points) override;

 private:
  int mode_ = kCentreAndRim;
};

}  // namespace caldrix
