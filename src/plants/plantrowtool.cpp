#include "plants/plantrowtool.h"

#include "objects/objecttable.h"
#include "outline/shape.h"
#include "plants/plantrow.h"

namespace caldrix {

int32_t AddPlantRowTool::GetObjectTypeId() { return PlantRow::TypeId; }

std::vector<Prop>& AddPlantRowTool::GetDefaultProps() { return GetPlantRowTemplate(); }

int32_t AddPlantRowTool::GetPointType() {
  return static_cast<int32_t>(
      detail::GroupTemplateNumber(GetDefaultProps(), PlantRow::kPointTypeRow));
}

Object* AddPlantRowTool::CreateFromPoints(bool closed) {
  if (points_.size() < 2) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* row = table ? dynamic_cast<PlantRow*>(table->CreateObject(PlantRow::TypeId)) : nullptr;
  if (row) row->ApplyToolSettings(points_, pointTypes_, closed);
  return row;
}

void AddPlantRowTool::Finish(bool closed) {
  Object* made = CreateFromPoints(closed);
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddPlantRowTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                        const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(0, 0);
}

}  // namespace caldrix
