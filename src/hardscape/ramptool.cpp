#include "hardscape/ramptool.h"

#include <algorithm>

#include "hardscape/ramp.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "platform/input.h"
#include "scene/groundheight.h"
#include "solids/boxtool.h"

namespace caldrix {

namespace {

// The closed rectangle of a footprint (min x, min z, max x, max z) at `height`.
void SetRampRectangle(Shape& shape, const float rect[4], float height) {
  const std::vector<Point3> corners = {{rect[0], height, rect[1]},
                                       {rect[0], height, rect[3]},
                                       {rect[2], height, rect[3]},
                                       {rect[2], height, rect[1]}};
  shape.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0), true);
  shape.UpdatePolyline(0, height);
}

}  // namespace

AddRampTool::AddRampTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddRampTool::GetObjectTypeId() { return Ramp::TypeId; }

std::vector<Prop>& AddRampTool::GetDefaultProps() { return GetPropTemplate(Ramp::TypeId); }

void AddRampTool::SetCursor() { SetCursorEntry(kCursorEntry); }

void AddRampTool::OnPointAdded() { Finish(true); }

void AddRampTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  float rect[4];
  AddBoxTool::Footprint(points_[0], points_[1], KeyHeld(platform::Vk::kShift), rect);
  ObjectTable* table = GetObjectTable();
  auto* ramp = table ? dynamic_cast<Ramp*>(table->CreateObject(Ramp::TypeId)) : nullptr;
  if (!ramp) return;
  const std::vector<Prop>& values = GetDefaultProps();
  // A footprint one or less across in either direction still gives the least ramp.
  ramp->width = std::max(rect[2] - rect[0], Ramp::kMinSide);
  ramp->length = std::max(rect[3] - rect[1], Ramp::kMinSide);
  ramp->height1 = TemplateNumber(values, Ramp::kHeight1Row);
  ramp->height2 = TemplateNumber(values, Ramp::kHeight2Row);
  ramp->Place({(rect[0] + rect[2]) / 2, points_[0].y, (rect[1] + rect[3]) / 2}, values);
  ClearPoints();
  Commit(ramp, kCommandText);
}

void AddRampTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  if (points.size() != 2) {
    shape.SetFromPoints(Matrix::Identity, points, types, false);
    shape.UpdatePolyline(0, points.empty() ? 0.0f : points.front().y);
    return;
  }
  float rect[4];
  AddBoxTool::Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  SetRampRectangle(shape, rect, GetGroundHeightAt(points[0]));
}

void AddRampTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                               const std::vector<Point3>& points) {
  if (points.size() != 2) {
    AddShapeTool::DrawFeedback(canvas, Shape(), points);
    return;
  }
  // The lengths of two sides of the rectangle, one of each direction.
  float rect[4];
  AddBoxTool::Footprint(points[0], points[1], KeyHeld(platform::Vk::kShift), rect);
  const float height = GetGroundHeightAt(points[0]);
  const std::vector<Point3> sides = {
      {rect[0], height, rect[3]}, {rect[2], height, rect[3]}, {rect[2], height, rect[1]}};
  Shape edges;
  edges.SetFromPoints(Matrix::Identity, sides, std::vector<int32_t>(sides.size(), 0), false);
  edges.UpdatePolyline(0, height);
  AddShapeTool::DrawFeedback(canvas, edges, points);
}

}  // namespace caldrix
