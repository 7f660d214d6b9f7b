/*
 * Turns a drawn centre line into a path. BuildObject takes the centre line and the outline around
 * it from the base tool, keeps the first as the path's direction curve and the second as its
 * shape, and reads width and point type from the path's property template.
 */
#include "hardscape/pathtool.h"

#include <cmath>

#include "foundation/text/numbertext.h"
#include "hardscape/path.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/scene.h"

namespace caldrix {

AddPathTool::AddPathTool(int toolIndex) : AddCentrelineTool(toolIndex) {}

int32_t AddPathTool::GetObjectTypeId() { return Path::TypeId; }

std::vector<Prop>& AddPathTool::GetDefaultProps() { return KindTemplate<Path>(); }

int32_t AddPathTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Region::kPointTypeProp);
  if (index < 0) return 0;
  const auto type = static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
  // The stored type is one higher than the tool's: 3 gives 2, while 1, 0 and negative values give
  // 0.
  return type > 1 ? type - 1 : 0;
}

float AddPathTool::GetPathWidth() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Path::kNewWidthRow);
  if (index < 0) return 0.0f;
  const double width = ParseCDouble(props[static_cast<size_t>(index)].value);
  // A width below nothing would turn the outline inside out.
  return std::isfinite(width) && width > 0.0 ? static_cast<float>(width) : 0.0f;
}

Path* AddPathTool::BuildObject(bool closed) {
  std::vector<Point3> centre;
  std::vector<int32_t> types;
  // Checked before the object is created, so a refused centre line leaves nothing behind.
  if (!TakeCentreline(closed, centre, types)) return nullptr;
  auto* path = NewObjectOf<Path>();
  if (!path) return nullptr;
  path->dirShape.SetFromPoints(Matrix::Identity, centre, types, false);
  Scene* design = scene();
  path->InitFromOutline(outlinePoints_, outlineTypes_, GetDefaultProps(),
                        design ? &design->Objects() : nullptr);
  path->dirWidth = GetPathWidth();
  // A border along both long sides; the two edges across the ends get none.
  path->shape.SetPointData(Region::kBorderSlot, 1.0f, true);
  if (!path->shape.curves.empty()) {
    auto& points = path->shape.curves[0]->points;
    const size_t n = points.size();
    // The outline runs along one side and back along the other, so with 8 points the end edges
    // start at points 3 and 7. The size check also keeps n / 2 - 1 from wrapping below zero.
    if (n > 2) {
      points[n / 2 - 1].data[Region::kBorderSlot] = 0.0f;
      points[n - 1].data[Region::kBorderSlot] = 0.0f;
    }
  }
  path->MarkDirty(Object::kDirtyFull);
  return path;
}

Object* AddPathTool::MakeCentrelineObject(bool closed) { return BuildObject(closed); }

}  // namespace caldrix
