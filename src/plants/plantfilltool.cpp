#include "plants/plantfilltool.h"

#include "objects/objecttable.h"
#include "outline/shape.h"
#include "plants/plantfill.h"

namespace caldrix {

int32_t AddPlantFillTool::GetObjectTypeId() { return PlantFill::TypeId; }

std::vector<Prop>& AddPlantFillTool::GetDefaultProps() { return GetPlantFillTemplate(); }

int32_t AddPlantFillTool::GetPointType() {
  return static_cast<int32_t>(
      detail::GroupTemplateNumber(GetDefaultProps(), PlantFill::kPointTypeRow));
}

Object* AddPlantFillTool::CreateFromPoints() {
  if (points_.size() < 3) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* fill = table ? dynamic_cast<PlantFill*>(table->CreateObject(PlantFill::TypeId)) : nullptr;
  if (fill) fill->ApplyToolSettings(points_, pointTypes_);
  return fill;
}

void AddPlantFillTool::Finish(bool /*closed*/) {
  Object* made = CreateFromPoints();
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddPlantFillTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(0, 0);
}

}  // namespace caldrix
