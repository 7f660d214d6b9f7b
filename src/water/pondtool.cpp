/*
 * Turns the points of the pond tool into a preview outline and, on finishing, into a committed
 * pond.
 */
#include <cstdlib>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/scene.h"
#include "water/pond.h"
#include "water/watertools.h"

namespace caldrix {

int32_t WaterToolPointType(const std::vector<Prop>& settings) {
  const int index = FindPropIndex(settings, Region::kPointTypeProp);
  if (index < 0) return 0;
  const auto type = static_cast<int32_t>(
      std::strtol(settings[static_cast<size_t>(index)].value.c_str(), nullptr, 10));
  // Settings count one higher than the outline's types: 3 becomes 2, while 1, 0 or unreadable text
  // becomes 0.
  return type > 1 ? type - 1 : 0;
}

AddPondTool::AddPondTool(int toolIndex) : WaterAreaTool(toolIndex) {}

void AddPondTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, true);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPondTool::Finish(bool /*closed*/) {
  ObjectTable* table = GetObjectTable();
  // With too few points the table is not asked, so no stray object is created.
  auto* pond = points_.size() >= kMinPoints && table
                   ? dynamic_cast<Pond*>(table->CreateObject(Pond::TypeId))
                   : nullptr;
  if (!pond) {
    ClearPoints();
    return;
  }
  Scene* design = scene();
  pond->InitFromOutline(points_, pointTypes_, GetDefaultProps(),
                        design ? &design->Objects() : nullptr);
  // Cleared only after InitFromOutline has read the points; the pond is fully set up before Commit
  // gets it.
  ClearPoints();
  Commit(pond, kCommandText);
}

}  // namespace caldrix
