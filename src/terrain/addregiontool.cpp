/*
 * Turns a clicked outline into a ground region. The preview, the point type and the finished
 * region draw on the same settings list, so a panel change reaches the next region directly.
 * Finish creates the object, fills it from the collected points, then commits it.
 */
#include "terrain/addregiontool.h"

#include <cstdlib>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/scene.h"
#include "terrain/region.h"

namespace caldrix {

namespace {

// The curve-type row: 1 is a polygon, each further item the next point type.
constexpr int32_t kCurveTypeProp = 43;

}  // namespace

AddRegionTool::AddRegionTool(int toolIndex) : AddShapeTool(toolIndex) {}

std::vector<Prop> AddRegionTool::DefaultSettings() {
  Region::BuildPropTemplate();
  return GetPropTemplate(Region::TypeId);
}

std::vector<Prop>& AddRegionTool::GetDefaultProps() { return KindTemplate<Region>(); }

int32_t AddRegionTool::GetObjectTypeId() { return Region::TypeId; }

// The row counts from 1 and point types from 0, so item 3 gives type 2. A missing row, unreadable
// text or item 1 gives 0.
int32_t AddRegionTool::GetPointType() {
  const std::vector<Prop>& settings = GetDefaultProps();
  const int index = FindPropIndex(settings, kCurveTypeProp);
  if (index < 0) return 0;
  const int32_t type =
      static_cast<int32_t>(std::strtol(settings[index].value.c_str(), nullptr, 10));
  return type > 1 ? type - 1 : 0;
}

void AddRegionTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                      const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, true);
  shape.UpdatePolyline(1, 0.0f);
}

void AddRegionTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (!closed || points_.size() < 3 || !table) {
    ClearPoints();
    return;
  }
  auto* region = dynamic_cast<Region*>(table->CreateObject(Region::TypeId));
  if (!region) {
    ClearPoints();
    return;
  }
  Scene* design = scene();
  region->InitFromOutline(points_, pointTypes_, GetDefaultProps(),
                          design ? &design->Objects() : nullptr);
  // Cleared only now because InitFromOutline reads the collected points; the early exits clear
  // them too, so no outline leaks into the next one.
  ClearPoints();
  Commit(region, kCommandId);
}

}  // namespace caldrix
