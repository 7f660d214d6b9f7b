/*
 * Connects the building object types to the rest of the program through four tables: path tracer
 * sources, object creators, tools and creation pages. The first, second and fourth are keyed by
 * type id, the tools by tool index. The registered functions run later, when a tool or page is
 * asked for, so this code creates no tool or dialog itself. A new kind of object needs an entry in
 * each table it takes part in.
 */
#include "buildings/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "buildings/building.h"
#include "buildings/buildingpage.h"
#include "buildings/buildingedgetools.h"
#include "buildings/buildingdetail.h"
#include "buildings/buildingdetailpage.h"
#include "buildings/buildingdetailtool.h"
#include "buildings/buildinglight.h"
#include "buildings/buildinglightpage.h"
#include "buildings/buildinglighttool.h"
#include "buildings/buildingtool.h"
#include "buildings/column.h"
#include "buildings/columntool.h"
#include "buildings/door.h"
#include "buildings/downspout.h"
#include "buildings/downspoutpage.h"
#include "buildings/downspouttool.h"
#include "buildings/doortool.h"
#include "buildings/movebuildingchildtool.h"
#include "buildings/rooftypetool.h"
#include "buildings/trimtool.h"
#include "buildings/wallobjectpage.h"
#include "buildings/window.h"
#include "buildings/windowtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

// One factory for the edge tools, which are built without arguments; the index is part of the
// signature the tool table expects and is not used. Tools that take their index have their own
// lambda instead.
template <class T>
std::unique_ptr<Tool> MakeEdgeTool(int /*index*/) {
  return std::make_unique<T>();
}

}  // namespace

void RegisterBuildings(CreatorRegistry& registry) {
  // The source is given the member that holds the model, here Building::model.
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
  // The page is returned as a raw pointer and nothing here keeps it, so it belongs to whoever
  // asked for it.
  AttachCreationPage(Building::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BuildingPropDlg(props, typeId);
  });
  // The common type of wall objects gets a creator only; tools, pages and render sources are
  // attached to windows and doors separately.
  registry.AttachFactory(WallObject::TypeId, &GetCreatorWallObject());
  // Window and door both name WallObject::model, the member they share, yet each needs its own
  // entry because the table is keyed by type id.
  RegisterPtObjectSource(Window::TypeId, MakeModelsPtSource(ModelOf(&WallObject::model)));
  registry.AttachFactory(Window::TypeId, &GetCreatorWindow());
  AttachToolFactory(AddWindowTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddWindowTool>(index);
  });
  AttachCreationPage(Window::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new WindowPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Door::TypeId, MakeModelsPtSource(ModelOf(&WallObject::model)));
  registry.AttachFactory(Door::TypeId, &GetCreatorDoor());
  AttachToolFactory(AddDoorTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddDoorTool>(index);
  });
  AttachCreationPage(Door::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new DoorPropDlg(props, typeId);
  });
  // Lights, downspouts and details use the model source without naming a member.
  RegisterPtObjectSource(BuildingLight::TypeId, MakeModelsPtSource());
  registry.AttachFactory(BuildingLight::TypeId, &GetCreatorBuildingLight());
  AttachToolFactory(AddBuildingLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddBuildingLightTool>(index);
  });
  AttachCreationPage(BuildingLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BuildingLightPropDlg(props, typeId);
  });
  // Columns are traced through the accessory source rather than the model source used for the
  // other kinds here.
  RegisterPtObjectSource(Column::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(Column::TypeId, &GetCreatorColumn());
  AttachToolFactory(AddColumnTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddColumnTool>(index);
  });
  // A ready function with the page signature serves here, so no lambda is needed.
  AttachCreationPage(Column::TypeId, &MakeColumnCreationPage);
  RegisterPtObjectSource(Downspout::TypeId, MakeModelsPtSource());
  registry.AttachFactory(Downspout::TypeId, &GetCreatorDownspout());
  AttachToolFactory(AddDownspoutTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddDownspoutTool>(index);
  });
  AttachCreationPage(Downspout::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new DownspoutPropDlg(props, typeId);
  });
  // This tool moves existing children, so it has no type id, creator or page to go with it.
  AttachToolFactory(MoveBuildingChildTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<MoveBuildingChildTool>(index);
  });
  RegisterPtObjectSource(BuildingDetail::TypeId, MakeModelsPtSource());
  registry.AttachFactory(BuildingDetail::TypeId, &GetCreatorBuildingDetail());
  AttachToolFactory(AddBuildingDetailTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddBuildingDetailTool>(index);
  });
  AttachCreationPage(BuildingDetail::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BuildingDetailPropDlg(props, typeId);
  });
  RegisterWallObjectFacades();
}

}  // namespace caldrix
