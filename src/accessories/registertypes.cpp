#include "accessories/registertypes.h"

#include <memory>

#include "accessories/accessory.h"
#include "accessories/accessorypage.h"
#include "accessories/accessorypathtrace.h"
#include "accessories/accessoryplacement.h"
#include "accessories/accessorytool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "scene/placement.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

std::unique_ptr<Tool> MakeAccessoryTool(int toolIndex) {
  return std::make_unique<AddAccessoryTool>(toolIndex);
}

}  // namespace

void RegisterAccessories(CreatorRegistry& registry) {
  registry.AttachFactory(Accessory::TypeId, &GetCreatorAccessory());
  AttachCreationPage(Accessory::TypeId, &MakeAccessoryCreationPage);
  RegisterPtObjectSource(Accessory::TypeId, MakeAccessoryPtSource());
  SetPlacementModels(&AccessoryPlacementModels());
  AttachToolFactory(AddAccessoryTool::kToolIndex, &MakeAccessoryTool);
}

}  // namespace caldrix
