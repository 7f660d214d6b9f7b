// Point editing of radial dimensions: the circle point dragged onto an arc takes the arc's
// centre, and its undo and redo bring the centre along.
#include <cmath>
#include <memory>
#include <vector>

#include "annotation/cadradialdim.h"
#include "foundation/curves/arcs.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"
#include "outline/arcrecord.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"
#include "view/snap/snapengine.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// Absolute tolerance shared by matrix entries and coordinates, so a drag's rounding error still
// counts as a pure move or an unmoved point.
constexpr float kSameTolerance = 1e-5f;
constexpr int kCentreIndex = 0;
constexpr int kCirclePointIndex = 1;

// True for point 1 of curve 0 with part 0. kNone is ruled out first, so that no indices are taken
// from an id that names nothing.
bool NamesCirclePoint(int32_t id) {
  return id != SubObjectId::kNone && SubObjectId::PointIndex(id) == kCirclePointIndex &&
         SubObjectId::CurveIndex(id) == 0 && SubObjectId::Part(id) == 0;
}

// The upper 3 x 3 and the last column are the identity's: the matrix only moves.
bool IsTranslation(const Matrix& m) {
  // Row 3's first three entries, the offset, are left unchecked. A move by (5, 0, 2) passes, while
  // a 45-degree turn puts about 0.707 at m[0][0] and fails.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m.m[r][c] - (r == c ? 1.0f : 0.0f)) > kSameTolerance) return false;
  return std::fabs(m.m[3][3] - 1.0f) <= kSameTolerance;
}

bool SamePoint(const Point3& a, const Point3& b) {
  return std::fabs(a.x - b.x) <= kSameTolerance && std::fabs(a.y - b.y) <= kSameTolerance &&
         std::fabs(a.z - b.z) <= kSameTolerance;
}

bool SameCurvePoint(const CurvePoint& a, const CurvePoint& b) {
  return SamePoint(a.position, b.position) && SamePoint(a.handleIn, b.handleIn) &&
         SamePoint(a.handleOut, b.handleOut) && a.type == b.type;
}

}  // namespace

// The base builds a plain record whose id and point are copied into the richer type, then it is
// deleted on return. The new record goes to the caller to own.
ShapeSubObjectInfo* CadRadialDim::NewSubObjectInfo(int32_t id) {
  const std::unique_ptr<ShapeSubObjectInfo> plain(CadAnnotation::NewSubObjectInfo(id));
  if (!plain) return nullptr;
  auto* info = new RadialDimPointInfo();
  info->id = plain->id;
  info->point = plain->point;
  // More than one point guarantees that both the centre (0) and the circle point (1) exist.
  if (NamesCirclePoint(id) && !outline.curves.empty() &&
      outline.curves[0]->points.size() > kCirclePointIndex) {
    info->keepsCentre = true;
    info->centre = outline.curves[0]->points[kCentreIndex];
  }
  return info;
}

void CadRadialDim::OnSubObjectMoved(const SubObjectEntry& entry, SnapEngine* snap) {
  // Cleared before any early return, so that a centre taken in an earlier step can't leak into
  // this one.
  dragArcCentre_.reset();
  if (!snap || !NamesCirclePoint(entry.id) || outline.selection.size() != 1) return;
  View* view = View::Global();
  Scene* scene = view ? view->host().GetScene() : nullptr;
  if (!scene) return;
  // The arcs and circles of every object in view; the engine takes one only where the snap
  // settings allow arcs.
  std::vector<ArcRecord> arcs;
  // The dimension skips itself, so that its own geometry can't attract its circle point.
  scene->Objects().DrawShapeHandles(view->ViewKind(), false, [this, &arcs](Object& object) {
    if (&object != this) object.ListArcs(arcs, true);
  });
  for (const ArcRecord& arc : arcs) snap->AddCandidate(arc.centre, arc.radius, arc.start, arc.end);
  if (snap->bestKind() == kSnapArc) TakeArcCentre(ToPoint3(snap->arcCentre()));
}

// The outline stores its points before its matrix is applied, so the world centre goes through the
// inverse first.
void CadRadialDim::TakeArcCentre(const Point3& centre) {
  Point3 local;
  MatrixInverse(outline.matrix).TransformCoord(local, centre);
  dragArcCentre_ = local;
}

void CadRadialDim::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                                  ShapeSubObjectInfo& result, bool rotateHandles) {
  const auto* kept = dynamic_cast<const RadialDimPointInfo*>(&start);
  if (kept && kept->keepsCentre && outline.selection.size() == 1 && IsTranslation(move) &&
      !outline.curves.empty() && outline.curves[0]->points.size() > kCirclePointIndex) {
    CurvePoint& centre = outline.curves[0]->points[kCentreIndex];
    // Each step starts from the recorded centre, not from the last step's. With a centre recorded
    // at (0, 0), a step that snaps to (5, 5) moves it there, and a next step without a snap puts
    // it back at (0, 0).
    centre = kept->centre;
    if (dragArcCentre_) centre.position = centre.handleIn = centre.handleOut = *dragArcCentre_;
    // The result record gets the new centre as well, which RestoreSubObject later needs to bring
    // this state back.
    if (auto* after = dynamic_cast<RadialDimPointInfo*>(&result)) after->centre = centre;
  }
  dragArcCentre_.reset();
  CadAnnotation::ApplyShapeEdit(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

bool CadRadialDim::RestoreSubObject(ShapeSubObjectInfo& info) {
  bool changed = CadAnnotation::RestoreSubObject(info);
  const auto* kept = dynamic_cast<const RadialDimPointInfo*>(&info);
  if (kept && kept->keepsCentre && !outline.curves.empty() &&
      outline.curves[0]->points.size() > kCirclePointIndex) {
    CurvePoint& centre = outline.curves[0]->points[kCentreIndex];
    // Writing back an equal centre doesn't count as a change, so the return value stays false when
    // the base changed nothing either.
    if (!SameCurvePoint(centre, kept->centre)) {
      centre = kept->centre;
      changed = true;
    }
  }
  MarkDirty(kDirtyFull);
  return changed;
}

}  // namespace caldrix
