#include "buildings/buildingdetailtool.h"

#include <cstdio>

#include "buildings/building.h"
#include "buildings/buildingdetail.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

constexpr float kDetailToolReach = 9999999.0f;
// A roof point counts as found at distance 0: anything more is beside every roof.
constexpr float kDetailOverRoof = 0.5f;

}  // namespace

int32_t AddBuildingDetailTool::GetObjectTypeId() { return BuildingDetail::TypeId; }

std::vector<Prop>& AddBuildingDetailTool::GetDefaultProps() {
  return KindTemplate<BuildingDetail>();
}

bool AddBuildingDetailTool::Activate() {
  if (!HostsVisible()) return false;
  std::vector<Prop>& props = GetDefaultProps();
  const int model = FindPropIndex(props, BuildingDetail::kModelRow);
  int32_t attach = 0;
  float elevation = 0.0f;
  GetDetailKind(model >= 0 ? props[static_cast<size_t>(model)].value : "", &attach, &elevation);
  char text[64];
  if (const int row = FindPropIndex(props, BuildingDetail::kAttachRow); row >= 0) {
    std::snprintf(text, sizeof text, "%d", attach);
    props[static_cast<size_t>(row)].value = text;
  }
  if (const int row = FindPropIndex(props, BuildingDetail::kElevationRow); row >= 0) {
    std::snprintf(text, sizeof text, "%f", static_cast<double>(elevation));
    props[static_cast<size_t>(row)].value = text;
  }
  return CreateTool::Activate();
}

void AddBuildingDetailTool::ApplySettings(Object& object) {
  static_cast<BuildingDetail&>(object).ApplyTemplate(GetDefaultProps());
}

void AddBuildingDetailTool::HangOn(Object& object, Object& building, const Point3& point) {
  auto& detail = static_cast<BuildingDetail&>(object);
  auto& house = static_cast<Building&>(building);
  BuildingAttachment where;
  const bool found = detail.IsRoofDetail() ? FindRoofAttachment(house, point, where, nullptr)
                                           : FindWallAttachment(house, point, where, nullptr);
  const bool attached = found && detail.AttachTo(where);
  if (!attached) {
    if (detail.IsRoofDetail()) detail.Detach();
  }
}

// Off every house: a wall detail goes to the nearest wall; a roof detail only onto a roof
// straight above the ground point (the plan view's picks reach the ground there), else none.
void AddBuildingDetailTool::HangNearest(Object& object, const Point3& point) {
  auto& detail = static_cast<BuildingDetail&>(object);
  std::vector<Building*> selected;
  for (Object* chosen : savedSelection())
    if (auto* building = dynamic_cast<Building*>(chosen)) selected.push_back(building);
  if (!detail.AttachToHost(point, selected.empty() ? nullptr : &selected,
                           detail.IsRoofDetail() ? kDetailOverRoof : kDetailToolReach))
    detail.Detach();
}

}  // namespace caldrix
