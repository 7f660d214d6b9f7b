#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photoshapetool.h"

namespace caldrix {

// The creation tool of photo areas: the user clicks the outline of the area on the photograph
// point by point and closes it at its first point; the area takes the tool's material. An
// outline of fewer than 3 points makes nothing. UI thread only.
class AddPhotoRegionTool : public AddPhotoShapeTool {
 public:
  static constexpr int kToolIndex = 146;
  static constexpr int kCommandId = 1549;

  explicit AddPhotoRegionTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
