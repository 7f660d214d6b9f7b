#include "hardscape/pathstairstool.h"

#include "foundation/text/numbertext.h"
#include "hardscape/pathstairs.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddPathStairsTool::AddPathStairsTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPathStairsTool::GetObjectTypeId() { return PathStairs::TypeId; }

std::vector<Prop>& AddPathStairsTool::GetDefaultProps() {
  return GetPropTemplate(PathStairs::TypeId);
}

int32_t AddPathStairsTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, PathStairs::kPointTypeRow);
  return index < 0 ? 1
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddPathStairsTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  ObjectTable* table = GetObjectTable();
  auto* stairs =
      table ? dynamic_cast<PathStairs*>(table->CreateObject(PathStairs::TypeId)) : nullptr;
  if (!stairs) return;
  stairs->InitFromPoints(points_, pointTypes_);
  ClearPoints();
  Commit(stairs, GetCommandId());
}

void AddPathStairsTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  const float height = points.empty() ? 0.0f : points.front().y;
  shape.UpdatePolyline(0, height);
  shape.outline.SetHeight(height);
}

}  // namespace caldrix
