/*
 * Collects clicked centre-line points into one object and shows the widened line while drawing.
 * Preview and finished object both go through BuildOutline, so they share one widening rule and
 * the same two outline buffers, each call replacing or clearing what the last one left. Finish
 * leaves the object itself to the derived kind, which can fetch line and outline with
 * TakeCentreline.
 */
#include "hardscape/centrelinetool.h"

#include "foundation/math/matrix.h"
#include "foundation/polylines/wideoutline.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

AddCentrelineTool::AddCentrelineTool(int toolIndex) : AddShapeTool(toolIndex) {}

void AddCentrelineTool::BuildOutline(const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types) {
  // One width per point, each the same, so the line keeps its width from end to end.
  const std::vector<float> widths(points.size(), CentrelineWidth());
  BuildEdgesFromCenterline(points, types, outlinePoints_, outlineTypes_, widths);
}

void AddCentrelineTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  BuildOutline(points, types);
  shape.SetFromPoints(Matrix::Identity, outlinePoints_, outlineTypes_, true);
  shape.UpdatePolyline(1, 0.0f);
}

bool AddCentrelineTool::TakeCentreline(bool closed, std::vector<Point3>& centre,
                                       std::vector<int32_t>& types) {
  centre = points_;
  types = pointTypes_;
  // Points without a type get 0, which keeps both lists equally long before the closing point is
  // added.
  types.resize(centre.size(), 0);
  if (centre.size() < kMinPoints) return false;
  if (closed) {
    // Closing repeats the first point and its type: A, B, C becomes A, B, C, A with four types.
    centre.push_back(centre.front());
    types.push_back(types.front());
  }
  BuildOutline(centre, types);
  return true;
}

void AddCentrelineTool::Finish(bool closed) {
  if (points_.size() < kMinPoints) return;
  // The object has to be made before ClearPoints, since TakeCentreline reads the drawn points.
  Object* object = MakeCentrelineObject(closed);
  ClearPoints();
  outlinePoints_.clear();
  outlineTypes_.clear();
  if (object) Commit(object, GetCommandId());
}

}  // namespace caldrix
