/*
 * Turns the clicked points into a photo area: the outline is set first, then the material from the
 * tool's property rows. An object of another type is refused before anything is set.
 */
#include "photo/photoregiontool.h"

#include "objects/proptemplates.h"
#include "photo/photoregion.h"

namespace caldrix {

AddPhotoRegionTool::AddPhotoRegionTool(int toolIndex)
    : AddPhotoShapeTool(toolIndex, kCommandId, PhotoRegion::TypeId, true) {}

std::vector<Prop>& AddPhotoRegionTool::GetDefaultProps() { return KindTemplate<PhotoRegion>(); }

bool AddPhotoRegionTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* region = dynamic_cast<PhotoRegion*>(&made);
  if (!region) return false;
  region->InitFromOutline(points_, pointTypes_);
  region->ApplySettings(GetDefaultProps());
  return true;
}

}  // namespace caldrix
