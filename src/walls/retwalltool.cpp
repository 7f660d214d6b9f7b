#include "walls/retwalltool.h"

#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "render/textures/texture.h"
#include "walls/retwall.h"

namespace caldrix {

AddRetWallTool::AddRetWallTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddRetWallTool::GetObjectTypeId() { return RetWall::TypeId; }

std::vector<Prop>& AddRetWallTool::GetDefaultProps() {
  RetWall::BuildPropTemplate();
  return GetPropTemplate(RetWall::TypeId);
}

int32_t AddRetWallTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, RetWall::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddRetWallTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                       const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddRetWallTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* wall = table ? dynamic_cast<RetWall*>(table->CreateObject(RetWall::TypeId)) : nullptr;
  if (!wall) return;
  wall->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(wall, kCommandText);
}

}  // namespace caldrix
