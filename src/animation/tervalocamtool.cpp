/*
 * Turns the points collected while drawing into a camera tour and commits it under the tool's
 * command. Finish drives the sequence: it creates the tour from the points, clears them, then
 * commits the result. The type for new points comes from the default properties of a tour.
 */
#include "animation/tervalocamtool.h"

#include "animation/tervalocam.h"
#include "foundation/text/numbertext.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

int32_t AddTervaloCamTool::GetObjectTypeId() { return TervaloCam::TypeId; }

std::vector<Prop>& AddTervaloCamTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorTervaloCam());
}

int32_t AddTervaloCamTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, TervaloCam::kPointTypeRow);
  // A property list without the point type row falls back to type 0.
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

TervaloCam* AddTervaloCamTool::CreateFromPoints(bool closed) {
  if (points_.size() < 2) return nullptr;
  auto* tour = NewObjectOf<TervaloCam>();
  if (!tour) return nullptr;
  tour->InitFromPoints(points_, pointTypes_, closed);
  return tour;
}

void AddTervaloCamTool::Finish(bool closed) {
  if (points_.size() < 2) return;
  TervaloCam* made = CreateFromPoints(closed);
  // The points are cleared even when no tour could be created.
  ClearPoints();
  if (made) Commit(made, GetCommandId());
}

void AddTervaloCamTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

}  // namespace caldrix
