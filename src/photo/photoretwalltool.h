#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photoshapetool.h"

namespace caldrix {

// The creation tool of photo retaining walls: the user clicks the wall's foot on the
// photograph point by point; a right click ends an open foot and a click on the first point
// closes it. The wall takes the tool's height and material. A foot of fewer than 2 points
// makes nothing. UI thread only.
class AddPhotoRetWallTool : public AddPhotoShapeTool {
 public:
  static constexpr int kToolIndex = 148;
  static constexpr int kCommandId = 1557;

  explicit AddPhotoRetWallTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
