#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/overlaytool.h"

namespace caldrix {

// Lays road decals with one click on the ground: the preview takes its picture's library size
// afresh at every move and a render priority above the design's ground areas (so it shows
// over the road). UI thread only.
class AddRoadDecalTool : public AddOverlayTool {
 public:
  static constexpr int kToolIndex = 99;
  static constexpr int kCommandId = 1573;

  explicit AddRoadDecalTool(int toolIndex = kToolIndex) : AddOverlayTool(toolIndex) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }

 protected:
  // No size: the picture's library size.
  std::optional<Point2> PreviewSize() override { return Point2{0.0f, 0.0f}; }
};

}  // namespace caldrix
