#include "outline/outlinegeometryservices.h"

#include <algorithm>

#include "foundation/curve.h"
#include "foundation/curvepoint.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

const Curve* CurveAt(const Shape& shape, int32_t curve) {
  if (curve < 0 || static_cast<size_t>(curve) >= shape.curves.size()) return nullptr;
  return shape.curves[static_cast<size_t>(curve)];
}

}  // namespace

// ---- Outline queries ----------------------------------------------------------------------

int32_t OutlineGeometryServices::ShapeIndex(const Shape& shape) { return shape.shapeIndex; }

int32_t OutlineGeometryServices::CurveCount(const Shape& shape) {
  return static_cast<int32_t>(shape.curves.size());
}

int32_t OutlineGeometryServices::CurvePointCount(const Shape& shape, int32_t curve) {
  const Curve* c = CurveAt(shape, curve);
  return c ? static_cast<int32_t>(c->points.size()) : 0;
}

bool OutlineGeometryServices::IsCurveClosed(const Shape& shape, int32_t curve) {
  const Curve* c = CurveAt(shape, curve);
  return c && c->closed;
}

int32_t OutlineGeometryServices::MinPointCount(const Shape& shape) { return shape.minPoints; }

int32_t OutlineGeometryServices::MarkerDataSlot(const Shape& shape) { return shape.lockedSlot; }

float OutlineGeometryServices::PointData(const Shape& shape, int32_t curve, int32_t point,
                                         int32_t slot) {
  const Curve* c = CurveAt(shape, curve);
  if (!c || point < 0 || static_cast<size_t>(point) >= c->points.size() || slot < 0 ||
      slot >= CurvePoint::kDataCount) {
    return 0.0f;
  }
  return c->points[static_cast<size_t>(point)].data[slot];
}

bool OutlineGeometryServices::IsPointSelected(const Shape& shape, int32_t id) {
  // The selection is kept sorted.
  return std::binary_search(shape.selection.begin(), shape.selection.end(), id);
}

// ---- Outline edits ------------------------------------------------------------------------

int32_t OutlineGeometryServices::SelectPoint(Shape&, int32_t, bool) { return 0; }

void OutlineGeometryServices::ClearSelection(Shape& shape) { shape.selection.clear(); }

ShapeSubObjectInfo* OutlineGeometryServices::NewSubObjectInfo(Shape&, int32_t) { return nullptr; }

bool OutlineGeometryServices::RestoreSubObject(Shape&, ShapeSubObjectInfo&) { return false; }

Point3 OutlineGeometryServices::GetSubObjectPosition(Shape&, int32_t, int32_t) { return {}; }

int32_t OutlineGeometryServices::InsertPoint(Shape&, const Point3&, int32_t) { return -1; }

void OutlineGeometryServices::UndoInsertPoint(Shape&, PropExtra&) {}

void OutlineGeometryServices::DeletePoints(Shape&, const std::vector<SubObjectEntry>&, PropExtra&) {
}

void OutlineGeometryServices::UndoDeletePoints(Shape&, PropExtra&) {}

bool OutlineGeometryServices::GetPointBetween(Shape&, int32_t, int32_t, Point3&) { return false; }

void OutlineGeometryServices::MoveSubObject(Shape&, const SubObjectEntry&, const Point3&, int32_t,
                                            int32_t) {}

void OutlineGeometryServices::StepPointData(Shape&, int32_t, int32_t) {}

void OutlineGeometryServices::CopyShape(Shape& target, const Shape& source) {
  target.CopyFrom(source, target.shapeIndex);
}

void OutlineGeometryServices::RoundCorners(Shape&, float, bool, bool) {}

void OutlineGeometryServices::Offset(Shape&, float) {}

void OutlineGeometryServices::ListArcs(Shape&, std::vector<ArcRecord>&, bool) {}

void OutlineGeometryServices::Transform(Shape& shape, const Matrix& matrix) {
  shape.Transform(matrix);
}

void OutlineGeometryServices::PickHandles(Shape&, PickRecord&, int32_t) {}

void OutlineGeometryServices::PickPoints(Shape&, PickRecord&, int32_t) {}

void OutlineGeometryServices::PickSegments(Shape&, PickRecord&, int32_t) {}

Box2 OutlineGeometryServices::PointScreenRect(Shape&, RenderPass&, int32_t, int32_t) {
  return Box2{};
}

void OutlineGeometryServices::OfferSnapTargets(Shape&, SnapEngine&, bool, int32_t) {}

void OutlineGeometryServices::DrawPointMarker(const Point3&) {}

// ---- Snapping, meshes, lights, passes, names ---------------------------------------------

Point3 OutlineGeometryServices::Snap(SnapEngine&, const Point3& point) { return point; }

void OutlineGeometryServices::AppendMesh(MeshCollector&, Mesh*) {}

void OutlineGeometryServices::AppendWaterMeshes(MeshCollector&, WaterList&) {}

void OutlineGeometryServices::AddMeshLights(PtScene&, Mesh*, int32_t, int32_t) {}

float OutlineGeometryServices::ViewArea(RenderPass&) { return 0.0f; }

std::string OutlineGeometryServices::TextureDescriptionText(const std::string& name) {
  return name;
}

std::string OutlineGeometryServices::MaterialListItemName(const std::string& path) { return path; }

}  // namespace caldrix
