#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// The creation tool of ground regions: the user clicks the outline point by point and
// closes it at its first point; the closed outline becomes a Region with the tool's
// settings, above every region already in the design. UI thread only.
class AddRegionTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 38;
  static constexpr int kCommandId = 1528;

  explicit AddRegionTool(int toolIndex = kToolIndex);

  // A copy of the settings a new region gets: the area and border materials, the raise or
  // lower of the ground and its taper, the edge style, the curve type, the border and the 3D
  // grass.
  static std::vector<Prop> DefaultSettings();

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  // The kind's settings template itself, so that the design's default properties and the
  // tool's panel edit one list.
  std::vector<Prop>& GetDefaultProps() override;
  // Regions lie on the ground: points are picked on the terrain only.
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // Only a closed outline makes a region; an open one is dropped.
  void Finish(bool closed) override;
};

}  // namespace caldrix
