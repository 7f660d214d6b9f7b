#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photoshapetool.h"

namespace caldrix {

// The creation tool of photo masks: the user clicks the outline around a foreground part of
// the photograph point by point and closes it at its first point. An outline of fewer than 3
// points makes nothing. UI thread only.
class AddPhotoMaskTool : public AddPhotoShapeTool {
 public:
  static constexpr int kToolIndex = 145;
  static constexpr int kCommandId = 1553;

  explicit AddPhotoMaskTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
