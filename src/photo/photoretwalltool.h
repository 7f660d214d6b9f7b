#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// The creation tool of photo retaining walls: the user clicks the wall's foot on the
// photograph point by point; a right click ends an open foot and a click on the first point
// closes it. The wall takes the tool's height and material. A foot of fewer than 2 points
// makes nothing. UI thread only.
class AddPhotoRetWallTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 148;
  static constexpr int kCommandId = 1557;

  explicit AddPhotoRetWallTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override { return 0; }
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void Finish(bool closed) override;
};

}  // namespace caldrix
