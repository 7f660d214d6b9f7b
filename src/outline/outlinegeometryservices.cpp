/*
 * Answers questions about a shape's outline and carries out edits, picks and transforms on it, all
 * on the Shape passed in. Queries read the shape's fields directly; those that take a curve index
 * go through one range-checked lookup and answer 0 or false when it finds nothing. Edits and picks
 * forward to the shape's own methods, sometimes with fixed or reordered arguments. Inserting and
 * deleting points hand the caller's undo records to the shape, and the matching undo call needs
 * those same records back.
 */
#include "outline/outlinegeometryservices.h"

#include <algorithm>

#include "foundation/curves/curve.h"
#include "foundation/curves/curvepoint.h"
#include "foundation/curves/subobjectid.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "outline/arcrecord.h"
#include "outline/shape.h"
#include "outline/shapesubobjectinfo.h"

namespace caldrix {

namespace {

// Null for an index outside the list, so callers test the result before using it. With two curves,
// 0 and 1 find a curve, while 2 and -1 give null.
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

// A missing curve and a curve without points both give 0; compare the index with CurveCount to
// tell them apart.
int32_t OutlineGeometryServices::CurvePointCount(const Shape& shape, int32_t curve) {
  const Curve* c = CurveAt(shape, curve);
  return c ? static_cast<int32_t>(c->points.size()) : 0;
}

// False means either an open curve or an index that finds no curve.
bool OutlineGeometryServices::IsCurveClosed(const Shape& shape, int32_t curve) {
  const Curve* c = CurveAt(shape, curve);
  return c && c->closed;
}

int32_t OutlineGeometryServices::MinPointCount(const Shape& shape) { return shape.minPoints; }

int32_t OutlineGeometryServices::MarkerDataSlot(const Shape& shape) { return shape.lockedSlot; }

float OutlineGeometryServices::PointData(const Shape& shape, int32_t curve, int32_t point,
                                         int32_t slot) {
  const Curve* c = CurveAt(shape, curve);
  // The null test has to stay first, since the point test reads c->points. The last valid slot is
  // kDataCount - 1. The 0 returned for a bad index can also be a stored value, so it does not
  // signal an error.
  if (!c || point < 0 || static_cast<size_t>(point) >= c->points.size() || slot < 0 ||
      slot >= CurvePoint::kDataCount) {
    return 0.0f;
  }
  return c->points[static_cast<size_t>(point)].data[slot];
}

bool OutlineGeometryServices::IsPointSelected(const Shape& shape, int32_t id) {
  // The search compares whole ids, so the part is set to kPartPoint first; an id given with
  // another part is then looked up in its point form.
  const int32_t point = SubObjectId::WithPart(id, SubObjectId::kPartPoint);
  return std::find(shape.selection.begin(), shape.selection.end(), point) != shape.selection.end();
}

// ---- Outline edits ------------------------------------------------------------------------

int32_t OutlineGeometryServices::SelectPoint(Shape& shape, int32_t id, bool select) {
  // The return value is 1 whether the point is selected or deselected, so it says nothing about
  // the outcome.
  shape.SelectPoint(id, select);
  return 1;
}

void OutlineGeometryServices::ClearSelection(Shape& shape) { shape.selection.clear(); }

ShapeSubObjectInfo* OutlineGeometryServices::NewSubObjectInfo(Shape& shape, int32_t id) {
  return shape.NewSubObjectInfo(id);
}

bool OutlineGeometryServices::RestoreSubObject(Shape& shape, ShapeSubObjectInfo& info) {
  return shape.RestoreSubObject(info);
}

Point3 OutlineGeometryServices::GetSubObjectPosition(Shape& shape, int32_t id, int32_t) {
  Point3 position;
  shape.GetSubObjectPosition(id, position);
  return position;
}

int32_t OutlineGeometryServices::InsertPoint(Shape& shape, const Point3& position, int32_t id,
                                             PropExtra& undo) {
  return shape.InsertPoint(position, id, undo);
}

void OutlineGeometryServices::UndoInsertPoint(Shape& shape, const PropExtra& undo) {
  shape.UndoInsertPoint(undo);
}

void OutlineGeometryServices::DeletePoints(Shape& shape, const std::vector<SubObjectEntry>& entries,
                                           std::vector<PropExtra>& undo) {
  // DeletePoints takes bare ids, so they are copied out in the order of the entries, with
  // duplicates kept. Nothing else in an entry affects the deletion.
  std::vector<int32_t> ids;
  ids.reserve(entries.size());
  for (const SubObjectEntry& entry : entries) ids.push_back(entry.id);
  shape.DeletePoints(ids, &undo);
}

void OutlineGeometryServices::UndoDeletePoints(Shape& shape, const std::vector<PropExtra>& undo) {
  shape.UndoDeletePoints(undo);
}

bool OutlineGeometryServices::GetPointBetween(Shape& shape, int32_t a, int32_t b, Point3& out) {
  return shape.GetSegmentMidpoint(a, b, out);
}

// The start record is read-only and the outcome goes into a separate one, so a single start record
// can serve several calls with different matrices.
void OutlineGeometryServices::MoveSubObject(Shape& shape, const Matrix& move,
                                            const ShapeSubObjectInfo& start,
                                            ShapeSubObjectInfo& result, bool rotateHandles) {
  shape.MoveSubObject(move, start, result, rotateHandles);
}

// The shape takes the slot before the id, the reverse of this signature. Both are int32_t, so
// swapping them would still compile.
void OutlineGeometryServices::StepPointData(Shape& shape, int32_t id, int32_t slot) {
  // The edge toggles flip a point's value between 0 and 1.
  shape.StepPointData(slot, id, 0, 1);
}

void OutlineGeometryServices::CopyShape(Shape& target, const Shape& source) {
  // CopyFrom receives the target's own index, not the source's: copying shape 7 into shape 3
  // passes 3.
  target.CopyFrom(source, target.shapeIndex);
}

void OutlineGeometryServices::RoundCorners(Shape& shape, float value, bool relative, bool setback) {
  shape.RoundCorners(value, relative, setback);
}

void OutlineGeometryServices::Offset(Shape& shape, float distance) {
  // Arcs stay arcs, so an offset circle is still a circle.
  shape.Offset(distance, true);
}

void OutlineGeometryServices::ListArcs(Shape& shape, Object* owner, std::vector<ArcRecord>& arcs,
                                       bool threePointArcs) {
  shape.CollectArcs(owner, arcs, threePointArcs);
}

void OutlineGeometryServices::Transform(Shape& shape, const Matrix& matrix) {
  shape.Transform(matrix);
}

// Goes to the pick that covers points as well as handles, whereas PickPoints goes to PickOutline.
void OutlineGeometryServices::PickHandles(Shape& shape, PickRecord& pick, const ScreenView& view,
                                          Object* owner) {
  shape.PickPointsAndHandles(pick, view, owner);
}

void OutlineGeometryServices::PickPoints(Shape& shape, PickRecord& pick, const ScreenView& view,
                                         Object* owner) {
  shape.PickOutline(pick, view, owner);
}

void OutlineGeometryServices::PickEdge(Shape& shape, PickRecord& pick, Object* owner) {
  shape.PickEdge(pick, owner);
}

void OutlineGeometryServices::PickSegments(Shape& shape, PickRecord& pick, const ScreenView& view,
                                           Object* owner) {
  shape.PickSegments(pick, view, owner);
}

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

// The area is 0 for every pass, so a caller must not divide by it untested.
float OutlineGeometryServices::ViewArea(RenderPass&) { return 0.0f; }

std::string OutlineGeometryServices::TextureDescriptionText(const std::string& name) {
  return name;
}

std::string OutlineGeometryServices::MaterialListItemName(const std::string& path) { return path; }

}  // namespace caldrix
