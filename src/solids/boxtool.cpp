#include "solids/boxtool.h"

#include <algorithm>
#include <cmath>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "platform/input.h"
#include "scene/groundheight.h"
#include "solids/boxobj.h"

namespace caldrix {

namespace {

// The closed rectangle of a footprint at `height`.
void SetRectangle(Shape& shape, const float rect[4], float height) {
  const std::vector<Point3> corners = {{rect[0], height, rect[1]},
                                       {rect[0], height, rect[3]},
                                       {rect[2], height, rect[3]},
                                       {rect[2], height, rect[1]}};
  shape.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0), true);
  shape.UpdatePolyline(0, height);
}

}  // namespace

AddBoxTool::AddBoxTool(int toolIndex) : AddShapeTool(toolIndex) {}

void AddBoxTool::Footprint(const Point3& first, const Point3& second, bool square, float out[4]) {
  Point3 corner = second;
  if (square) {
    const float dx = second.x - first.x;
    const float dz = second.z - first.z;
    const float side = dz < -1e-5f ? -1.0f : (dz > 1e-5f ? 1.0f : 0.0f);
    corner = {first.x + dx, first.y, first.z + side * std::fabs(dx)};
  }
  out[0] = std::min(first.x, corner.x);
  out[1] = std::min(first.z, corner.z);
  out[2] = std::max(first.x, corner.x);
  out[3] = std::max(first.z, corner.z);
}

int32_t AddBoxTool::GetObjectTypeId() { return BoxObj::TypeId; }

std::vector<Prop>& AddBoxTool::GetDefaultProps() { return GetPropTemplate(BoxObj::TypeId); }

void AddBoxTool::SetCursor() { SetCursorEntry(kCursorEntry); }

void AddBoxTool::OnPointAdded() { Finish(true); }

void AddBoxTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  float rect[4];
  Footprint(points_[0], points_[1], KeyHeld(platform::Vk::kShift), rect);
  ObjectTable* table = GetObjectTable();
  auto* box = table ? dynamic_cast<BoxObj*>(table->CreateObject(BoxObj::TypeId)) : nullptr;
  if (!box) return;
  const float width = rect[2] - rect[0];
  const float depth = rect[3] - rect[1];
  box->Size = {width, std::max(width, depth), depth};
  box->Place({(rect[0] + rect[2]) / 2, points_[0].y, (rect[1] + rect[3]) / 2}, GetDefaultProps());
  ClearPoints();
  Commit(box, kCommandText);
}

void AddBoxTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                   const std::vector<int32_t>& types) {
  if (points.size() != 2) {
    shape.SetFromPoints(Matrix::Identity, points, types, false);
    shape.UpdatePolyline(0, points.empty() ? 0.0f : points.front().y);
    return;
  }
  float rect[4];
  Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  SetRectangle(shape, rect, GetGroundHeightAt(points[0]));
}

void AddBoxTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                              const std::vector<Point3>& points) {
  if (points.size() != 2) {
    AddShapeTool::DrawFeedback(canvas, Shape(), points);
    return;
  }
  // The lengths of two sides of the rectangle, one of each direction.
  float rect[4];
  Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  const float height = GetGroundHeightAt(points[0]);
  const std::vector<Point3> sides = {
      {rect[0], height, rect[3]}, {rect[2], height, rect[3]}, {rect[2], height, rect[1]}};
  Shape edges;
  edges.SetFromPoints(Matrix::Identity, sides, std::vector<int32_t>(sides.size(), 0), false);
  edges.UpdatePolyline(0, height);
  AddShapeTool::DrawFeedback(canvas, edges, points);
}

}  // namespace caldrix
