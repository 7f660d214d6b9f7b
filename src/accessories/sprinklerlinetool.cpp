#include "accessories/sprinklerlinetool.h"

#include "accessories/sprinklerline.h"
#include "foundation/text/numbertext.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

int32_t AddSprinklerLineTool::GetObjectTypeId() { return SprinklerLine::TypeId; }

std::vector<Prop>& AddSprinklerLineTool::GetDefaultProps() {
  GetCreatorSprinklerLine().BuildPropTemplate();
  return GetPropTemplate(SprinklerLine::TypeId);
}

int32_t AddSprinklerLineTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, SprinklerLine::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

Object* AddSprinklerLineTool::CreateFromPoints() {
  if (points_.size() < 2) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* line =
      table ? dynamic_cast<SprinklerLine*>(table->CreateObject(SprinklerLine::TypeId)) : nullptr;
  if (line) line->InitFromTool(points_, pointTypes_);
  return line;
}

void AddSprinklerLineTool::Finish(bool /*closed*/) {
  Object* made = CreateFromPoints();
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddSprinklerLineTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                             const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0);
}

}  // namespace caldrix
