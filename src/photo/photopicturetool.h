#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photorecttool.h"

namespace caldrix {

// The creation tool of photo pictures: the user clicks two opposite corners of a rectangle on
// the photograph and the tool's library picture fills it. A rectangle without area makes
// nothing. UI thread only.
class AddPhotoPictureTool : public AddPhotoRectTool {
 public:
  static constexpr int kToolIndex = 141;
  static constexpr int kCommandId = 1556;

  explicit AddPhotoPictureTool(int toolIndex = kToolIndex) : AddPhotoRectTool(toolIndex) {}

  int GetCommandId() override { return kCommandId; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  // A picture of the tool's settings filling the rectangle, as one undoable step.
  bool FinishRectangle(const Point3& a, const Point3& b) override;
};

}  // namespace caldrix
