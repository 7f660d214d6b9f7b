/*
 * Turns the points collected by the drawing tool into a fence when the line is finished. Finish
 * takes a checked copy of the points, creates the object, clears the tool and commits, in that
 * order.
 */
#include "walls/fencetool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "walls/fence.h"

namespace caldrix {

AddFenceTool::AddFenceTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddFenceTool::GetObjectTypeId() { return Fence::TypeId; }

std::vector<Prop>& AddFenceTool::GetDefaultProps() { return KindTemplate<Fence>(); }

void AddFenceTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(2, 0.0f);
}

std::vector<Point3> AddFenceTool::TakeLinePoints(bool closed) const {
  if (points_.size() < kMinPoints) return {};
  std::vector<Point3> points = points_;
  // The tolerance keeps a line already ending on its start from gaining a near zero-length last
  // segment.
  if (closed && !Point3::IsNear(points.back(), points.front(), 1e-5f))
    points.push_back(points.front());
  return points;
}

void AddFenceTool::Finish(bool closed) {
  const std::vector<Point3> points = TakeLinePoints(closed);
  if (points.empty()) return;
  auto* fence = NewObjectOf<Fence>();
  // Returning here keeps the entered points, as they are cleared only once a fence exists.
  if (!fence) return;
  fence->InitFromPoints(points);
  ClearPoints();
  Commit(fence, kCommandText);
}

}  // namespace caldrix
