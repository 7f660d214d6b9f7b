#include "plants/hedgetool.h"

#include "objects/objecttable.h"
#include "outline/shape.h"
#include "plants/hedge.h"
#include "plants/plantgroup.h"

namespace caldrix {

int32_t AddHedgeTool::GetObjectTypeId() { return Hedge::TypeId; }

std::vector<Prop>& AddHedgeTool::GetDefaultProps() { return GetHedgeTemplate(); }

int32_t AddHedgeTool::GetPointType() {
  return static_cast<int32_t>(detail::GroupTemplateNumber(GetDefaultProps(), Hedge::kPointTypeRow));
}

Object* AddHedgeTool::CreateFromPoints() {
  if (points_.size() < 2) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* hedge = table ? dynamic_cast<Hedge*>(table->CreateObject(Hedge::TypeId)) : nullptr;
  if (hedge) hedge->InitFromPoints(points_, pointTypes_);
  return hedge;
}

void AddHedgeTool::Finish(bool /*closed*/) {
  Object* made = CreateFromPoints();
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddHedgeTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(0, 0);
}

}  // namespace caldrix
