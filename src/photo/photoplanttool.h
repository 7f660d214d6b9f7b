#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "photo/photopicturetool.h"

namespace caldrix {

// The creation tool of photo plants: a photo plant is a photo picture of a plant, and its tool
// a picture tool that stands the plant picture at one click instead of a drawn rectangle: each
// click on the photograph stands the tool's plant picture there, its base at the clicked point
// and its height the tool's, as one undoable creation (with Ctrl held the tool stays for the
// next plant). The picture is chosen in the tool's panel from the library's plant pictures.
// UI thread only.
class AddPhotoPlantTool : public AddPhotoPictureTool {
 public:
  static constexpr int kToolIndex = 142;
  static constexpr int kCommandId = 1551;

  explicit AddPhotoPlantTool(int toolIndex = kToolIndex) : AddPhotoPictureTool(toolIndex) {}

  // Makes the plant the tool's settings describe, its base at `base`; null without an object
  // table.
  Object* MakePlant(const Point3& base);

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }
  bool OnLButtonDown(WindowPoint point) override;
};

}  // namespace caldrix
