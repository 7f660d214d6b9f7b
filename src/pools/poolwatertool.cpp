#include "pools/poolwatertool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "pools/poolpartkit.h"
#include "pools/poolwater.h"

namespace caldrix {

AddPoolWaterTool::AddPoolWaterTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPoolWaterTool::GetObjectTypeId() { return PoolWater::TypeId; }

std::vector<Prop>& AddPoolWaterTool::GetDefaultProps() {
  PoolWater::BuildPropTemplate();
  return GetPropTemplate(PoolWater::TypeId);
}

int32_t AddPoolWaterTool::GetPointType() {
  return TemplatePointType(GetDefaultProps(), PoolWater::kPointTypeRow);
}

void AddPoolWaterTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddPoolWaterTool::Finish(bool /*closed*/) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* water = table ? dynamic_cast<PoolWater*>(table->CreateObject(PoolWater::TypeId)) : nullptr;
  if (!water) return;
  water->InitFromPoints(points_, pointTypes_, GetDefaultProps());
  ClearPoints();
  Commit(water, kCommandText);
}

}  // namespace caldrix
