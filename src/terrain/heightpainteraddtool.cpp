#include "terrain/heightpainteraddtool.h"

#include <algorithm>

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "terrain/heightpainter.h"

namespace caldrix {

int32_t AddHeightPainterTool::GetObjectTypeId() { return HeightPainter::TypeId; }

std::vector<Prop>& AddHeightPainterTool::GetDefaultProps() {
  GetCreatorHeightPainter().BuildPropTemplate();
  return GetPropTemplate(HeightPainter::TypeId);
}

HeightPainter* AddHeightPainterTool::CreateFromPoints() {
  if (points_.size() < 2 || !HeightPainter::IsLargeEnough(points_[0], points_[1])) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* painter =
      table ? dynamic_cast<HeightPainter*>(table->CreateObject(HeightPainter::TypeId)) : nullptr;
  if (!painter) return nullptr;
  painter->Setup(points_[0], points_[1]);
  return painter;
}

void AddHeightPainterTool::OnPointAdded() {
  if (points_.size() >= 2) Finish(false);
}

void AddHeightPainterTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  HeightPainter* made = CreateFromPoints();
  if (!made) {
    LogMessage("HeightPainter: the rectangle is too small; pick the second corner again");
    while (points_.size() > 1) RemoveLastPoint();
    return;
  }
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddHeightPainterTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                             const std::vector<int32_t>& types) {
  if (points.size() < 2) {
    shape.SetFromPoints(Matrix::Identity, points, types, false);
  } else {
    const Point3& a = points[0];
    const Point3& b = points.back();
    const std::vector<Point3> corners = {
        {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
    shape.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(4, 0), true);
  }
  shape.UpdatePolyline(1, 0.0f);
}

}  // namespace caldrix
