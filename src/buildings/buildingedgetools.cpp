/*
 * Turns a click on a hovered wall or corner into one command, either for the clicked point or,
 * with Ctrl, for the house's whole data slot. The base tool finds the hover first and a refused
 * legacy house is dropped right after, so ToggleEdge has to deal only with a house it may change
 * or with null.
 */
#include "buildings/buildingedgetools.h"

#include <memory>

#include "buildings/building.h"
#include "outline/shapesubobjectinfo.h"
#include "scene/commands/setshapedatacmd.h"
#include "scene/commands/togglesubobjectdatacmd.h"
#include "ui/uihost.h"

namespace caldrix {

bool BuildingEdgeTool::AcceptsType(int32_t typeId) { return typeId == Building::TypeId; }

Building* BuildingEdgeTool::HoveredBuilding() const {
  return dynamic_cast<Building*>(hoveredObject());
}

void BuildingEdgeTool::RefuseLegacyHover() {
  const Building* building = HoveredBuilding();
  if (refusesLegacy_ && building && building->useLegacy) ClearHover();
}

void BuildingEdgeTool::UpdateHover(WindowPoint point) {
  ToggleTool::UpdateHover(point);
  RefuseLegacyHover();
}

float BuildingEdgeTool::CtrlValue(const Building& /*building*/, float clicked) {
  return SetShapeDataCmd::OppositeOf(clicked);
}

void BuildingEdgeTool::ToggleEdge(bool ctrl) {
  Building* building = HoveredBuilding();
  if (!building) return;
  if (!ctrl) {
    ExecuteCommand(std::make_unique<ToggleSubObjectDataCmd>(
        SubObjectEntry{building, hoveredEdge()}, dataSlot_, commandId_));
    return;
  }
  // The new info is owned here and freed on return; a null one counts as a clicked value of 0.
  const std::unique_ptr<ShapeSubObjectInfo> info(building->NewSubObjectInfo(hoveredEdge()));
  const float clicked = info ? info->point.data[dataSlot_] : 0.0f;
  ExecuteCommand(std::make_unique<SetShapeDataCmd>(building, dataSlot_,
                                                   CtrlValue(*building, clicked), commandId_));
}

// Replaces the base class's opposite value, because siding has several kinds to step through.
float SidingTool::CtrlValue(const Building& building, float clicked) {
  return static_cast<float>(building.NextSidingKind(clicked));
}

}  // namespace caldrix
