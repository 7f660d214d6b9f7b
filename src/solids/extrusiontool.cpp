/*
 * Turns the outline drawn point by point into an extrusion and supplies the base tool with the
 * template, cursor and preview for it. Template and row lookups go through virtual methods, so a
 * derived tool changes the kind without replacing Finish.
 */
#include "solids/extrusiontool.h"

#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"
#include "scene/groundheight.h"
#include "solids/extrusion.h"

namespace caldrix {

AddExtrusionTool::AddExtrusionTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddExtrusionTool::GetObjectTypeId() { return Extrusion::TypeId; }

std::vector<Prop>& AddExtrusionTool::GetDefaultProps() {
  return GetPropTemplate(Extrusion::TypeId);
}

void AddExtrusionTool::SetCursor() { SetCursorEntry(kCursorEntry); }

int32_t AddExtrusionTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, GetPointTypeRow());
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

int32_t AddExtrusionTool::GetPointTypeRow() const { return Extrusion::kPointTypeRow; }

Object* AddExtrusionTool::CreateFromPoints(bool closed) { return CreateKind<Extrusion>(closed); }

void AddExtrusionTool::Finish(bool closed) {
  if (points_.size() < 2) return;
  // Must run before ClearPoints, because CreateKind reads the entered points; on null they stay as
  // entered.
  Object* made = CreateFromPoints(closed);
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddExtrusionTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                         const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  // The whole preview lies level at the ground height under its first point, or at 0 with no
  // points.
  const float height = points.empty() ? 0.0f : GetGroundHeightAt(points.front());
  shape.UpdatePolyline(0, height);
  shape.outline.SetHeight(height);
}

}  // namespace caldrix
