#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// The creation tool of photo edgings: the user clicks the edging's line on the photograph
// point by point (along the border of an area); a right click ends an open line and a click
// on the first point closes it. The edging takes the tool's width and material. A line of
// fewer than 2 points makes nothing. UI thread only.
class AddPhotoEdgingTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 147;
  static constexpr int kCommandId = 1555;

  explicit AddPhotoEdgingTool(int toolIndex = kToolIndex);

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
