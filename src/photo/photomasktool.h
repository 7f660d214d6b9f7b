#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// The creation tool of photo masks: the user clicks the outline around a foreground part of
// the photograph point by point and closes it at its first point. An outline of fewer than 3
// points makes nothing. UI thread only.
class AddPhotoMaskTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 145;
  static constexpr int kCommandId = 1553;

  explicit AddPhotoMaskTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  // Masks lie on the photograph: points are picked on the ground only.
  uint32_t GetPickMask() override { return 0; }
  // Straight edges between the clicked points.
  int32_t GetPointType() override { return 0; }
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void Finish(bool closed) override;
};

}  // namespace caldrix
