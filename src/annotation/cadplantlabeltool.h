#pragma once

#include <cstdint>
#include <vector>

#include "annotation/labeltool.h"

namespace caldrix {

// Draws a plant label: the leader point by point, the picture of the settings' plant on the
// last point and its names beside it. No text is asked for. UI thread only.
class AddCadPlantLabelTool : public AddLabelTool {
 public:
  static constexpr int kToolIndex = 129;
  static constexpr int32_t kCommandId = 1668;
  static constexpr int kCursorEntry = 67;

  explicit AddCadPlantLabelTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  void SetUpLabel(Object& label, const std::vector<Point3>& points,
                  const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
