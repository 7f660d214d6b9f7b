#include "hardscape/patiostairstool.h"

#include "foundation/text/numbertext.h"
#include "hardscape/patiostairs.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddPatioStairsTool::AddPatioStairsTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPatioStairsTool::GetObjectTypeId() { return PatioStairs::TypeId; }

std::vector<Prop>& AddPatioStairsTool::GetDefaultProps() {
  PatioStairs::BuildPropTemplate();
  return GetPropTemplate(PatioStairs::TypeId);
}

int32_t AddPatioStairsTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, PatioStairs::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddPatioStairsTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                           const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPatioStairsTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* stairs =
      table ? dynamic_cast<PatioStairs*>(table->CreateObject(PatioStairs::TypeId)) : nullptr;
  if (!stairs) return;
  stairs->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(stairs, kCommandText);
}

}  // namespace caldrix
