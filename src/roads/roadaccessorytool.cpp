/*
 * Ties the accessory tool to road accessories: it supplies their type id and settings, and sets up
 * the preview at the given point from those settings.
 */
#include "roads/roadaccessorytool.h"

#include "objects/proptemplates.h"
#include "roads/roadaccessory.h"

namespace caldrix {

int32_t AddRoadAccessoryTool::GetObjectTypeId() { return RoadAccessory::TypeId; }

std::vector<Prop>& AddRoadAccessoryTool::GetDefaultProps() { return KindTemplate<RoadAccessory>(); }

void AddRoadAccessoryTool::ApplySettings(const Point3& point) {
  auto* accessory = dynamic_cast<RoadAccessory*>(preview());
  // With no preview, or one of another type, the cast gives null and nothing is set up.
  if (!accessory) return;
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(GetDefaultProps());
  const Point3 zero{0.0f, 0.0f, 0.0f};
  accessory->Setup(settings.modelPath, point, zero, zero, settings.elevation, false, false, true);
}

}  // namespace caldrix
