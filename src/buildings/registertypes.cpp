#include "buildings/registertypes.h"

#include <memory>

#include "buildings/building.h"
#include "buildings/buildingpage.h"
#include "buildings/buildingtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterBuildings(CreatorRegistry& registry) {
  RegisterPtObjectSource(Building::TypeId, MakeModelsPtSource(ModelOf(&Building::model)));
  registry.AttachFactory(Building::TypeId, &GetCreatorBuilding());
  AttachToolFactory(AddBuildingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddBuildingTool>(index);
  });
  AttachCreationPage(Building::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BuildingPropDlg(props, typeId);
  });
}

}  // namespace caldrix
