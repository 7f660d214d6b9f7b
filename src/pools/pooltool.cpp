#include "pools/pooltool.h"

#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "pools/pool.h"

namespace caldrix {

AddPoolTool::AddPoolTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPoolTool::GetObjectTypeId() { return Pool::TypeId; }

std::vector<Prop>& AddPoolTool::GetDefaultProps() {
  Pool::BuildPropTemplate();
  return GetPropTemplate(Pool::TypeId);
}

int32_t AddPoolTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Pool::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddPoolTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddPoolTool::Finish(bool /*closed*/) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* pool = table ? dynamic_cast<Pool*>(table->CreateObject(Pool::TypeId)) : nullptr;
  if (!pool) return;
  pool->InitFromPoints(points_, pointTypes_, GetDefaultProps());
  ClearPoints();
  Commit(pool, kCommandText);
}

}  // namespace caldrix
