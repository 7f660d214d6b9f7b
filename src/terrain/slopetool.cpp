#include "terrain/slopetool.h"

#include "foundation/log.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "terrain/slope.h"

namespace caldrix {

int32_t AddSlopeTool::GetObjectTypeId() { return Slope::TypeId; }

std::vector<Prop>& AddSlopeTool::GetDefaultProps() {
  GetCreatorSlope().BuildPropTemplate();
  return GetPropTemplate(Slope::TypeId);
}

Slope* AddSlopeTool::CreateFromPoints() {
  if (points_.size() < 2 || !Slope::IsLongEnough(points_[0], points_[1])) return nullptr;
  GetCreatorSlope().BuildPropTemplate();
  ObjectTable* table = GetObjectTable();
  auto* slope = table ? dynamic_cast<Slope*>(table->CreateObject(Slope::TypeId)) : nullptr;
  if (!slope) return nullptr;
  slope->Setup(points_[0], points_[1]);
  return slope;
}

void AddSlopeTool::OnPointAdded() {
  if (points_.size() >= 2) Finish(false);
}

void AddSlopeTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  Slope* made = CreateFromPoints();
  if (!made) {
    // Too short a run has no direction to rise in: the first click stays for another try.
    LogMessage("Slope: the two points are closer than the shortest run; pick the second again");
    while (points_.size() > 1) RemoveLastPoint();
    return;
  }
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddSlopeTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

}  // namespace caldrix
