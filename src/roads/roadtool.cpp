#include "roads/roadtool.h"

#include <cmath>

#include "foundation/polylines/wideoutline.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "roads/road.h"

namespace caldrix {

AddRoadTool::AddRoadTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddRoadTool::GetObjectTypeId() { return Road::TypeId; }

std::vector<Prop>& AddRoadTool::GetDefaultProps() {
  Road::BuildPropTemplate();
  return GetPropTemplate(Road::TypeId);
}

int32_t AddRoadTool::GetPointType() {
  return static_cast<int32_t>(GetPropValueFloat(GetDefaultProps(), Region::kPointTypeProp, 0.0f));
}

float AddRoadTool::GetRoadWidth() {
  const float width = GetPropValueFloat(GetDefaultProps(), Road::kNewWidthRow, 0.0f);
  // A width below nothing would turn the outline inside out.
  return std::isfinite(width) && width > 0.0f ? width : 0.0f;
}

void AddRoadTool::BuildOutline(const std::vector<Point3>& points,
                               const std::vector<int32_t>& types) {
  const std::vector<float> widths(points.size(), GetRoadWidth());
  BuildEdgesFromCenterline(points, types, outlinePoints_, outlineTypes_, widths);
}

void AddRoadTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  BuildOutline(points, types);
  shape.SetFromPoints(Matrix::Identity, outlinePoints_, outlineTypes_, true);
  shape.UpdatePolyline(1, 0.0f);
}

Road* AddRoadTool::CreateRoad(bool closed) {
  std::vector<Point3> centre = points_;
  std::vector<int32_t> types = pointTypes_;
  types.resize(centre.size(), 0);
  if (centre.size() < kMinPoints) return nullptr;
  if (closed) {
    centre.push_back(centre.front());
    types.push_back(types.front());
  }
  BuildOutline(centre, types);
  auto* road = NewObjectOf<Road>();
  if (!road) return nullptr;
  road->InitFromOutline(outlinePoints_, outlineTypes_, GetDefaultProps());
  return road;
}

void AddRoadTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  Road* road = CreateRoad(closed);
  ClearPoints();
  outlinePoints_.clear();
  outlineTypes_.clear();
  if (road) Commit(road, kCommandText);
}

}  // namespace caldrix
