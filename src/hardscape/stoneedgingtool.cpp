#include "hardscape/stoneedgingtool.h"

#include "foundation/text/numbertext.h"
#include "hardscape/stoneedging.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddStoneEdgingTool::AddStoneEdgingTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddStoneEdgingTool::GetObjectTypeId() { return StoneEdging::TypeId; }

std::vector<Prop>& AddStoneEdgingTool::GetDefaultProps() {
  StoneEdging::BuildPropTemplate();
  return GetPropTemplate(StoneEdging::TypeId);
}

int32_t AddStoneEdgingTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, StoneEdging::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddStoneEdgingTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                           const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddStoneEdgingTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* edging =
      table ? dynamic_cast<StoneEdging*>(table->CreateObject(StoneEdging::TypeId)) : nullptr;
  if (!edging) return;
  edging->InitFromToolPoints(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(edging, kCommandText);
}

}  // namespace caldrix
