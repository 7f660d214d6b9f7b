/*
 * Turns two clicked points into a circle and the circle into a cylinder. Each added point calls
 * Finish, which does nothing until there are two. GetCircle serves both the preview and the final
 * object, so what is drawn matches what is created.
 */
#include "solids/cylindertool.h"

#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/groundheight.h"
#include "solids/cylinder.h"

namespace caldrix {

namespace {

// Points of the preview circle.
constexpr int kPreviewSegments = 48;

}  // namespace

AddCylinderTool::AddCylinderTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddCylinderTool::GetObjectTypeId() { return Cylinder::TypeId; }

std::vector<Prop>& AddCylinderTool::GetDefaultProps() { return GetPropTemplate(Cylinder::TypeId); }

void AddCylinderTool::SetCursor() { SetCursorEntry(kCursorEntry); }

void AddCylinderTool::OnPointAdded() { Finish(true); }

void AddCylinderTool::GetCircle(const std::vector<Point3>& points, Point3& centre, float& radius) {
  const std::vector<Prop>& props = GetDefaultProps();
  const int rim = FindPropIndex(props, Cylinder::kRimModeRow);
  // A missing rim row counts as centre mode. Callers must pass at least two points. For (0, 0) and
  // (6, 8) in x and z, centre mode gives centre (0, 0) and radius 10, and rim mode gives centre
  // (3, 4) and radius 5.
  mode_ = rim >= 0 && ParseCInteger(props[static_cast<size_t>(rim)].value) > 0 ? kTwoRimPoints
                                                                               : kCentreAndRim;
  const Point3& p0 = points[0];
  const Point3& p1 = points[1];
  centre = mode_ == kTwoRimPoints ? Point3{(p0.x + p1.x) / 2, 0.0f, (p0.z + p1.z) / 2}
                                  : Point3{p0.x, 0.0f, p0.z};
  radius = std::hypot(p1.x - centre.x, p1.z - centre.z);
}

void AddCylinderTool::Finish(bool /*closed*/) {
  if (points_.size() < 2) return;
  Point3 centre;
  float radius = 0.0f;
  GetCircle(points_, centre, radius);
  auto* cylinder = NewObjectOf<Cylinder>();
  if (!cylinder) return;
  cylinder->Radius1 = cylinder->Radius2 = radius;
  cylinder->Height = 2.0f * radius;
  cylinder->Place(centre, GetDefaultProps());
  ClearPoints();
  Commit(cylinder, kCommandText);
}

void AddCylinderTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                        const std::vector<int32_t>& types) {
  const float height = points.empty() ? 0.0f : GetGroundHeightAt(points.front());
  if (points.size() < 2) {
    shape.SetFromPoints(Matrix::Identity, points, types, false);
    shape.UpdatePolyline(0, height);
    return;
  }
  Point3 centre;
  float radius = 0.0f;
  GetCircle(points, centre, radius);
  std::vector<Point3> circle;
  // Steps of 7.5 degrees. The first point isn't repeated at the end, because the shape is set as
  // closed.
  for (int i = 0; i < kPreviewSegments; ++i) {
    const float a = kTwoPiF * static_cast<float>(i) / kPreviewSegments;
    circle.push_back({centre.x + radius * std::cos(a), height, centre.z - radius * std::sin(a)});
  }
  shape.SetFromPoints(Matrix::Identity, circle, std::vector<int32_t>(circle.size(), 0), true);
  shape.UpdatePolyline(0, height);
}

void AddCylinderTool::DrawFeedback(SnapCanvas& canvas, const Shape& /*shape*/,
                                   const std::vector<Point3>& points) {
  // The line from the first point to the cursor with its length, and the point markers.
  Shape line;
  if (points.size() >= 2) {
    // The second end takes the first point's height, so the line is level and its length is the
    // distance in the ground plane. This line is passed on in place of the preview shape.
    const std::vector<Point3> ends = {points[0], {points[1].x, points[0].y, points[1].z}};
    line.SetFromPoints(Matrix::Identity, ends, {0, 0}, false);
    line.UpdatePolyline(0, points[0].y);
  }
  AddShapeTool::DrawFeedback(canvas, line, points);
}

}  // namespace caldrix
