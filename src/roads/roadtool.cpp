/*
 * Makes a road from a drawn centre line, reading width and point type from the shared Road
 * template each time they are asked for, so page changes count at once.
 */
#include "roads/roadtool.h"

#include <cmath>

#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "roads/road.h"

namespace caldrix {

AddRoadTool::AddRoadTool(int toolIndex) : AddCentrelineTool(toolIndex) {}

int32_t AddRoadTool::GetObjectTypeId() { return Road::TypeId; }

std::vector<Prop>& AddRoadTool::GetDefaultProps() { return KindTemplate<Road>(); }

int32_t AddRoadTool::GetPointType() {
  return static_cast<int32_t>(GetPropValueFloat(GetDefaultProps(), Region::kPointTypeProp, 0.0f));
}

float AddRoadTool::GetRoadWidth() {
  const float width = GetPropValueFloat(GetDefaultProps(), Road::kNewWidthRow, 0.0f);
  // A width below nothing would turn the outline inside out.
  return std::isfinite(width) && width > 0.0f ? width : 0.0f;
}

// Returns null if no centre line can be taken or no object is made. The road is built from the
// outline members, not from the local centre points, so TakeCentreline must succeed first.
Road* AddRoadTool::CreateRoad(bool closed) {
  std::vector<Point3> centre;
  std::vector<int32_t> types;
  if (!TakeCentreline(closed, centre, types)) return nullptr;
  auto* road = NewObjectOf<Road>();
  if (!road) return nullptr;
  road->InitFromOutline(outlinePoints_, outlineTypes_, GetDefaultProps());
  return road;
}

Object* AddRoadTool::MakeCentrelineObject(bool closed) { return CreateRoad(closed); }

}  // namespace caldrix
