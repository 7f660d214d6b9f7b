#include "annotation/cadannotation.h"

#include <algorithm>

#include "annotation/arrowshapes.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/lines.h"
#include "foundation/math/point2.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/stringtable.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "view/outlinedrawing.h"
#include "view/view.h"

namespace caldrix {

CadAnnotation::CadAnnotation(const ObjectRef& handle) : CadObject(handle) {
  // Annotations throw no plan shadow.
  flags &= ~kCapPlanShadow;
}

CadAnnotation::~CadAnnotation() = default;

void CadAnnotation::OnNotify(uint32_t code) {
  if (code == kUnitsChangedCode && measures_) MarkDirty(kDirtyFull);
}

Box2 CadAnnotation::GetPlanBounds(RenderPass& pass) {
  if (planBoundsStamp != pass.passNumber || planBounds.IsEmpty()) {
    planBoundsStamp = pass.passNumber;
    planBounds = Box2{};
    if (!Bounds.IsEmpty()) {
      ScreenView view;
      view.viewRect = {pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height};
      view.viewProjection = pass.viewProjection;
      GetScreenBoundsOfBox(planBounds, Bounds, view);
    }
  }
  return planBounds;
}

void CadAnnotation::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void CadAnnotation::TransformShape(const Matrix& matrix) {
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

int32_t CadAnnotation::InsertShapePoint(const Point3& /*position*/, int32_t /*id*/,
                                        PropExtra& /*undo*/) {
  return -1;
}

bool CadAnnotation::AcceptsPick(PickRecord& /*pick*/) {
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

void CadAnnotation::DrawSelection() {
  if (!ShowsSelectionFrame()) return;
  if (GetSceneServices().GetSubObjectMode()) {
    DrawEditMarkers(outline);
    return;
  }
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const Box2 frame = GetPlanBounds(*pass);
  if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
}

Prop CadAnnotation::MakeArrowStyleRow(int32_t id, int arrowIndex) {
  return Prop(id, std::to_string(arrowIndex), Prop::kListBox,
              GetResString(kArrowStyleCaption) + "," + ArrowShapes::Get().ChoiceText(), {}, "0");
}

void CadAnnotation::SaveArrowName(PersistStream& stream, int arrowIndex) {
  stream.WriteText("ArrowName", ArrowShapes::Get().NameOf(arrowIndex));
}

int CadAnnotation::LoadArrowName(PersistStream& stream) {
  std::string name;
  stream.ReadText("ArrowName", name);
  return ArrowShapes::Get().FindByName(name);
}

bool CadAnnotation::PointSelected(int index) const {
  if (!GetSceneServices().GetSubObjectMode()) return true;
  const int32_t id = SubObjectId::Make(index, 0, outline.shapeIndex);
  return std::find(outline.selection.begin(), outline.selection.end(), id) !=
         outline.selection.end();
}

std::vector<Point3> CadAnnotation::WorldPoints() const {
  std::vector<Point3> points;
  if (outline.curves.empty()) return points;
  for (const CurvePoint& p : outline.curves[0]->points) points.push_back(p.position);
  outline.matrix.TransformPoints(points.data(), static_cast<int>(points.size()));
  return points;
}

void CadAnnotation::SetWorldPoint(int index, const Point3& world) {
  if (outline.curves.empty()) return;
  std::vector<CurvePoint>& points = outline.curves[0]->points;
  if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
  Matrix inverse = outline.matrix;
  inverse.Invert();
  Point3 local = world;
  inverse.TransformPoints(&local, 1);
  CurvePoint& p = points[static_cast<size_t>(index)];
  p.position = local;
  p.handleIn = local;
  p.handleOut = local;
}

Point3 FirstCrossing(const Point3& a, const Point3& b, const std::vector<Point3>& outline) {
  if (outline.size() < 3) return b;
  std::vector<Point2> polygon;
  polygon.reserve(outline.size());
  for (const Point3& p : outline) polygon.push_back({p.x, p.z});
  std::vector<Point2> crossings;
  CollectSegmentCrossings({a.x, a.z}, {b.x, b.z}, polygon, crossings);
  if (crossings.empty()) return b;
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  const float length2 = dx * dx + dz * dz;
  const float t =
      length2 > 0.0f
          ? ((crossings.front().x - a.x) * dx + (crossings.front().y - a.z) * dz) / length2
          : 0.0f;
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace caldrix
