/*
 * Turns a list of entered points into one new object of the tool's kind and commits it, with a
 * plain polyline as the preview until then. Finish asks CreateFromPoints for the object, which
 * leaves the actual filling to the subclass's FillFromPoints, and clears the points only once an
 * object exists.
 */
#include "view/tools/outlinetool.h"

#include <cmath>

#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "outline/shape.h"

namespace caldrix {

Object* AddOutlineTool::CreateFromPoints(bool closed) {
  if (points_.size() < kind_.fewestPoints) return nullptr;
  ObjectTable* table = GetObjectTable();
  auto* made = table ? dynamic_cast<Object*>(table->CreateObject(kind_.typeId)) : nullptr;
  if (!made) return nullptr;
  // A refused object must be discarded here, since the null result leaves the caller nothing to
  // release.
  if (!FillFromPoints(*made, closed)) {
    table->DiscardNow(made);
    return nullptr;
  }
  return made;
}

double AddOutlineTool::SettingNumber(int32_t id, double fallback) {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, id);
  if (index < 0) return fallback;
  const double value = ParseCDouble(props[static_cast<size_t>(index)].value);
  return std::isfinite(value) ? value : fallback;
}

int32_t AddOutlineTool::GetPointType() {
  return static_cast<int32_t>(SettingNumber(kind_.pointTypeRow, kind_.pointTypeFallback));
}

void AddOutlineTool::Finish(bool closed) {
  Object* made = CreateFromPoints(closed);
  if (!made) return;
  ClearPoints();
  Commit(made, GetCommandId());
}

void AddOutlineTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                       const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  if (!kind_.previewAtFirstHeight) {
    shape.UpdatePolyline(kind_.previewMode, 0);
    return;
  }
  // With no points yet there is no front element to read, so the height falls back to 0.
  const float height = points.empty() ? 0.0f : points.front().y;
  shape.UpdatePolyline(kind_.previewMode, height);
  shape.outline.SetHeight(height);
}

}  // namespace caldrix
