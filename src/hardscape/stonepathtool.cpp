#include "hardscape/stonepathtool.h"

#include "foundation/text/numbertext.h"
#include "hardscape/stonepath.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddStonePathTool::AddStonePathTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddStonePathTool::GetObjectTypeId() { return StonePath::TypeId; }

std::vector<Prop>& AddStonePathTool::GetDefaultProps() {
  StonePath::BuildPropTemplate();
  return GetPropTemplate(StonePath::TypeId);
}

int32_t AddStonePathTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, StonePath::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddStonePathTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddStonePathTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  auto* path = NewObjectOf<StonePath>();
  if (!path) return;
  // A closed path returns to its first point as an open curve.
  if (closed && !Point3::IsNear(points_.front(), points_.back(), 0.00001f)) {
    points_.push_back(points_.front());
    pointTypes_.push_back(GetPointType());
  }
  path->InitFromToolPoints(points_, pointTypes_, GetDefaultProps());
  ClearPoints();
  Commit(path, kCommandText);
}

}  // namespace caldrix
