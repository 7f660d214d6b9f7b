#include "buildings/wallobjecttool.h"

#include <vector>

#include "buildings/building.h"
#include "buildings/wallobject.h"

namespace caldrix {

namespace {

// How far from a wall a click may be and still find it.
constexpr float kWallReach = 9999999.0f;

}  // namespace

int32_t AddWallObjectTool::HostTypeId() { return Building::TypeId; }

// The size and elevation come from the settings each time the preview is placed.
void AddWallObjectTool::ApplySettings(Object& /*object*/) {}

void AddWallObjectTool::HangOn(Object& object, Object& building, const Point3& point) {
  auto& child = static_cast<WallObject&>(object);
  child.InitOnWall(static_cast<Building&>(building), point, GetDefaultProps());
}

void AddWallObjectTool::HangNearest(Object& object, const Point3& point) {
  std::vector<Building*> selected;
  for (Object* chosen : savedSelection())
    if (auto* building = dynamic_cast<Building*>(chosen)) selected.push_back(building);
  auto& child = static_cast<BuildingChild&>(object);
  if (!child.AttachToNearestWall(point, selected.empty() ? nullptr : &selected, kWallReach)) return;
  if (Building* building = child.attachment.GetBuilding()) HangOn(child, *building, point);
}

}  // namespace caldrix
