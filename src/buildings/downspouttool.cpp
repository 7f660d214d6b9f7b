/*
 * Supplies the wall object tool with the downspout type, its stored default settings, and the
 * steps that attach a new pipe to a building and place it near the given point.
 */
#include "buildings/downspouttool.h"

#include "buildings/building.h"
#include "buildings/downspout.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddDownspoutTool::GetObjectTypeId() { return Downspout::TypeId; }

std::vector<Prop>& AddDownspoutTool::GetDefaultProps() { return KindTemplate<Downspout>(); }

void AddDownspoutTool::ApplySettings(Object& object) {
  // The cast is unchecked, so the object must be a Downspout.
  static_cast<Downspout&>(object).ApplyValues(GetDefaultProps());
}

void AddDownspoutTool::HangOn(Object& object, Object& building, const Point3& point) {
  auto& pipe = static_cast<Downspout&>(object);
  BuildingAttachment where;
  where.building = building.handle;
  pipe.Attach(where);
  pipe.PlaceNear(point);
}

}  // namespace caldrix
