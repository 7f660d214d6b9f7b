/*
 * Turns the points collected while drawing into a committed railing, and takes the type for new
 * points and the default properties from the railing's property template.
 */
#include "decks/railingtool.h"

#include "decks/railing.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddRailingTool::AddRailingTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddRailingTool::GetObjectTypeId() { return Railing::TypeId; }

std::vector<Prop>& AddRailingTool::GetDefaultProps() { return GetPropTemplate(Railing::TypeId); }

int32_t AddRailingTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Railing::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddRailingTool::Finish(bool closed) {
  // With fewer than two points or no new object the collected points stay in place. Closing needs
  // three, since two would only run back over the same line.
  if (points_.size() < 2) return;
  auto* railing = NewObjectOf<Railing>();
  if (!railing) return;
  railing->InitFromPoints(points_, pointTypes_, closed && points_.size() >= 3);
  ClearPoints();
  Commit(railing, GetCommandId());
}

void AddRailingTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                       const std::vector<int32_t>& types) {
  // The preview is left open and takes its height from its first point.
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  const float height = points.empty() ? 0.0f : points.front().y;
  shape.UpdatePolyline(0, height);
  shape.outline.SetHeight(height);
}

}  // namespace caldrix
