#include "pools/poolwalltool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "pools/poolpartkit.h"
#include "pools/poolwall.h"

namespace caldrix {

AddPoolWallTool::AddPoolWallTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddPoolWallTool::GetObjectTypeId() { return PoolWall::TypeId; }

std::vector<Prop>& AddPoolWallTool::GetDefaultProps() {
  PoolWall::BuildPropTemplate();
  return GetPropTemplate(PoolWall::TypeId);
}

int32_t AddPoolWallTool::GetPointType() {
  return TemplatePointType(GetDefaultProps(), PoolWall::kPointTypeRow);
}

void AddPoolWallTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                        const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

void AddPoolWallTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  ObjectTable* table = GetObjectTable();
  auto* wall = table ? dynamic_cast<PoolWall*>(table->CreateObject(PoolWall::TypeId)) : nullptr;
  if (!wall) return;
  wall->InitFromPoints(points_, pointTypes_, closed, GetDefaultProps());
  ClearPoints();
  Commit(wall, kCommandText);
}

}  // namespace caldrix
