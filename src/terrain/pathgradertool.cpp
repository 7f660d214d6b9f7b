/*
 * Turns a centre line entered point by point into a path grader. Finish drives the work:
 * CreateFromPoints widens the points by the width row of the tool's default rows and sets up the
 * grader, then Finish clears the points and commits what was made. The same default rows supply
 * GetPointType and the grader's starting values.
 */
#include "terrain/pathgradertool.h"

#include "foundation/polylines/wideoutline.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/scene.h"
#include "terrain/pathgrader.h"

namespace caldrix {

int32_t AddPathGraderTool::GetObjectTypeId() { return PathGrader::TypeId; }

std::vector<Prop>& AddPathGraderTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorPathGrader());
}

int32_t AddPathGraderTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, PathGrader::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

PathGrader* AddPathGraderTool::CreateFromPoints() {
  if (points_.size() < 2) return nullptr;
  const std::vector<Prop>& props = GetDefaultProps();
  const float width = GetPropValueFloat(props, PathGrader::kWidthRow, 60.0f);
  std::vector<Point3> outline;
  std::vector<int32_t> outlineTypes;
  BuildEdgesFromCenterline(points_, pointTypes_, outline, outlineTypes,
                           std::vector<float>(points_.size(), width));
  // Fewer than three points enclose no area, so no grader is allocated for them.
  if (outline.size() < 3) return nullptr;
  auto* grader = NewObjectOf<PathGrader>();
  if (!grader) return nullptr;
  Scene* design = scene();
  grader->Setup(outline, outlineTypes, points_, pointTypes_, props,
                design ? &design->Objects() : nullptr);
  return grader;
}

void AddPathGraderTool::Finish(bool /*closed*/) {
  PathGrader* made = CreateFromPoints();
  // The points are cleared after the grader is built from them, and also when none was made, so
  // the next line starts empty.
  ClearPoints();
  if (made) Commit(made, GetCommandId());
}

void AddPathGraderTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  shape.UpdatePolyline(1, 0.0f);
}

}  // namespace caldrix
