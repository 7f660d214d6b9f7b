#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photoshapetool.h"

namespace caldrix {

// The creation tool of photo edgings: the user clicks the edging's line on the photograph
// point by point (along the border of an area); a right click ends an open line and a click
// on the first point closes it. The edging takes the tool's width and material. A line of
// fewer than 2 points makes nothing. UI thread only.
class AddPhotoEdgingTool : public AddPhotoShapeTool {
 public:
  static constexpr int kToolIndex = 147;
  static constexpr int kCommandId = 1555;

  explicit AddPhotoEdgingTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
