#include "buildings/registertypes.h"

#include <memory>

#include "buildings/building.h"
#include "buildings/buildingpage.h"
#include "buildings/buildingedgetools.h"
#include "buildings/buildingtool.h"
#include "buildings/rooftypetool.h"
#include "buildings/trimtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

template <class T>
std::unique_ptr<Tool> MakeEdgeTool(int /*index*/) {
  return std::make_unique<T>();
}

}  // namespace

void RegisterBuildings(CreatorRegistry& registry) {
  RegisterPtObjectSource(Building::TypeId, MakeModelsPtSource(ModelOf(&Building::model)));
  registry.AttachFactory(Building::TypeId, &GetCreatorBuilding());
  AttachToolFactory(AddBuildingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddBuildingTool>(index);
  });
  AttachToolFactory(RoofTypeTool::kToolIndex, &MakeEdgeTool<RoofTypeTool>);
  AttachToolFactory(SidingTool::kToolIndex, &MakeEdgeTool<SidingTool>);
  AttachToolFactory(TrimTool::kToolIndex, &MakeEdgeTool<TrimTool>);
  AttachToolFactory(GutterTool::kToolIndex, &MakeEdgeTool<GutterTool>);
  AttachToolFactory(VeneerTool::kToolIndex, &MakeEdgeTool<VeneerTool>);
  AttachCreationPage(Building::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BuildingPropDlg(props, typeId);
  });
}

}  // namespace caldrix
