#include "hardscape/patiotool.h"

#include "foundation/text/numbertext.h"
#include "hardscape/patio.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddPatioTool::AddPatioTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPatioTool::GetObjectTypeId() { return Patio::TypeId; }

std::vector<Prop>& AddPatioTool::GetDefaultProps() {
  Patio::BuildPropTemplate();
  return GetPropTemplate(Patio::TypeId);
}

int32_t AddPatioTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Patio::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddPatioTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPatioTool::Finish(bool /*closed*/) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* patio = table ? dynamic_cast<Patio*>(table->CreateObject(Patio::TypeId)) : nullptr;
  if (!patio) return;
  patio->InitFromOutline(points_, pointTypes_, GetDefaultProps());
  ClearPoints();
  Commit(patio, kCommandText);
}

}  // namespace caldrix
