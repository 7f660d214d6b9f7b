#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// The creation tool of photo pictures: the user clicks two opposite corners of a rectangle on
// the photograph and the tool's library picture fills it. A rectangle without area makes
// nothing. UI thread only.
class AddPhotoPictureTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 141;
  static constexpr int kCommandId = 1556;

  explicit AddPhotoPictureTool(int toolIndex = kToolIndex);

  // The rectangle with opposite corners `a` and `b` in the ground plane, at `a`'s height,
  // counter-clockwise seen from above when `b` lies right of and beyond `a`.
  static std::vector<Point3> Rectangle(const Point3& a, const Point3& b);

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override { return 0; }
  // Rectangles have their own corners: no alignment or right-angle help is needed.
  bool AllowsRightAngles() override { return false; }
  // The second corner ends the rectangle.
  void OnPointAdded() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void Finish(bool closed) override;
};

}  // namespace caldrix
