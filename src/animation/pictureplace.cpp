// The picture's placement: its rebuild, turning to the viewer, drawing, picking, the move
// tool's edits and the placement an animated object gives it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/animobj.h"
#include "animation/picture.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylinemeasure.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/sceneservices.h"
#include "panels/panelhost.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "scene/groundheight.h"
#include "scene/scene.h"
#include "scene/spatialgrid.h"

namespace caldrix {

namespace {

constexpr float kPictureNear = 0.00001f;
constexpr uint32_t kPictureBarColour = 0xFF000000u;
// Keeps a picture lying flat from sharing a plane with the ground below it.
constexpr float kPictureLiftWhenFlat = 1.0f;

// The ground below a picture skips the objects being changed (a dragged picture is not its
// own ground).
bool PictureGroundFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  // A hit without an object still counts as ground.
  return !(object && object->IsInChange());
}

// Without the depth-only kind, an upright picture would enter that pass as its plan bar instead of
// its model.
bool IsViewKind3D(int kind) { return kind == kPassPerspective || kind == kPassDepthOnly; }

// The steps apply in order: size, tilt, heading, position. The unit mesh has its foot at the
// origin, so the tilt turns about the bottom edge and the heading about the foot; moving first
// would swing the picture around the scene's origin.
Matrix PicturePlacement(float width, float height, float tilt, float heading, const Point3& at) {
  Matrix m;
  if (width != 1.0f || height != 1.0f) m.ScaleXYZ(width, height, 1.0f);
  m.RotateX(tilt * kPiF / 180.0f);
  m.RotateY(heading);
  // Starts just short of flat: a tilt of 90 at y 0 is placed at y 1, a tilt of 80 stays at 0.
  const Point3 lifted{at.x, at.y + (tilt > 89.0f ? kPictureLiftWhenFlat : 0.0f), at.z};
  if (lifted.x != 0 || lifted.y != 0 || lifted.z != 0) m.Translate(lifted);
  return m;
}

}  // namespace

void Picture::Update() {
  // Comes first because it replaces the root part that receives the placement below. The box comes
  // last, as it is measured from the placed model.
  BuildMesh();
  float ground = 0.0f;
  if (!IsAbsoluteHeight()) ground = GetGroundHeightAt(position, this, &PictureGroundFilter);
  // During a change the foot may rise but not drop, so passing over lower ground does not make it
  // jump: at y 30 over ground 0 it stays at 30. The first update after the change sets it to the
  // ground.
  position.y = IsInChange() ? std::max(position.y, ground) : ground;
  const Matrix m = PicturePlacement(width, height, tilt, angle,
                                    {position.x, position.y + elevation, position.z});
  if (ModelPart* root = model_->Root()) root->local = m;
  model_->MarkDirty();
  // The placement above used the stored angle, so the remembered camera is cleared to make
  // UpdateFacing turn the picture again even if the camera has not moved.
  lastEye = lastDirection = {0, 0, 0};
  BuildOutlineAndBox(angle, position);
}

bool Picture::ShowsModelIn(const RenderPass& pass) const { return IsViewKind3D(pass.kind) || IsTilted(); }

void Picture::UpdateFacing(const RenderPass& pass) {
  if (!faceViewer || (flags & kHidden)) return;
  if (!ShowsModelIn(pass)) return;
  const bool view3D = IsViewKind3D(pass.kind);
  // The shortcut holds for 3D passes only; a plan view sets its own heading each time.
  if (Point3::IsNear(pass.eye, lastEye, kPictureNear) &&
      Point3::IsNear(pass.forward, lastDirection, kPictureNear) && view3D)
    return;
  // Heading 0 in plan matches the unrotated bar from BuildOutlineAndBox.
  const float heading = view3D ? GetHeadingXZ(pass.forward) + kHalfPiF : 0.0f;
  Point3 foot{position.x, position.y + elevation, position.z};
  // A carried picture turns where the motion has taken its foot.
  if (AnimObj::CarrierOf(*this) && model_->Root()) {
    const Matrix& local = model_->Root()->local;
    // The matrix already holds the lift of a flat picture and PicturePlacement adds it again, so
    // it is taken off here; otherwise a carried picture would climb an inch at every turn.
    foot = {local.m[3][0], local.m[3][1] - (tilt > 89.0f ? kPictureLiftWhenFlat : 0.0f),
            local.m[3][2]};
  }
  const Matrix m = PicturePlacement(width, height, tilt, heading, foot);
  if (ModelPart* root = model_->Root()) root->local = m;
  model_->MarkDirty();
  if (view3D) {
    lastEye = pass.eye;
    lastDirection = pass.forward;
  } else {
    // All views share one root matrix. After a plan view has changed it, the next 3D pass must
    // turn the picture back even with an unmoved camera.
    lastEye = lastDirection = {0, 0, 0};
  }
}

void Picture::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (ShowsModelIn(*pass)) {
    UpdateFacing(*pass);
    model_->Draw(this);
    return;
  }
  // Plan and top-down views of an upright picture: a black bar of its width.
  if (planOutline.points.size() == 4) {
    // Just above the top of the box, so the picture itself does not cover its bar.
    const float y = box.IsEmpty() ? position.y : box.maxY + 1.0f;
    // The middles of the bar's two short ends; the line's thickness supplies the depth.
    const Point3 a = (planOutline.points[0] + planOutline.points[3]) * 0.5f;
    const Point3 b = (planOutline.points[1] + planOutline.points[2]) * 0.5f;
    const std::vector<Point3> bar = {{a.x, y, a.z}, {b.x, y, b.z}};
    // Twelve inches in pixels: a pixel size of 0.5 gives 24, while 48 gives 0.25, which is raised
    // to 1 below so the bar stays visible when zoomed out. The small floor prevents a division by
    // zero.
    const float pixels = 12.0f / std::max(pass->pixelSize, 1e-6f);
    DrawWidePolyline(bar, std::max(1.0f, pixels), nullptr, false,
                     kPictureBarColour);
  }
  // Reached only when the bar is drawn; the model's branch has returned by now.
  if (ShowsEditMarkers() || (flags & kHighlighted))
    DrawSelectionRect(GetPlanBounds(*pass), (flags & kHighlighted) != 0);
}

void Picture::DrawSorted() {
  if (faceViewer) return;
  model_->DrawSorted(this);
}

void Picture::QueuePlanShadows(PlanShadows& /*shadows*/) {
  if (IsTilted()) model_->Draw(this);
}

Box2 Picture::GetPlanBounds(RenderPass& pass) {
  if (ShowsModelIn(pass)) {
    // The turn has to come before the bounds are taken, as they depend on the model's placement.
    UpdateFacing(pass);
    planBounds = model_->GetPlanBounds(pass);
  } else {
    const ScreenView view = ScreenViewOf(pass);
    planBounds = planOutline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
  }
  return planBounds;
}

void Picture::Pick(PickRecord& pick) {
  // A pick straight down (the plan) finds an upright picture by its bar; any other by its
  // model.
  const bool fromAbove = std::fabs(pick.direction.y) > 0.999f;
  // For a unit direction the limit above means within about 2.6 degrees of vertical.
  if (!fromAbove || IsTilted()) {
    model_->Pick(pick, this);
    return;
  }
  Box3 bar;
  for (const Point3& p : planOutline.points) bar.AddPoint(p);
  if (bar.IsEmpty()) return;
  // The bar's points all lie at y 0, so the box is stretched for the ray to have a volume to
  // cross.
  bar.minY = -7200.0f;
  bar.maxY = 7200.0f;
  if (!IntersectRayBox(bar, pick.start, pick.direction, pick.length, nullptr, 0.01f)) return;
  const float dy = pick.end.y - pick.start.y;
  if (dy == 0.0f) return;
  // Finds where the ray crosses y 0: from y 100 down to -100, t is 0.5. Outside 0 to 1 the ray
  // ends before the plane or points away from it.
  const float t = -pick.start.y / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 hit = pick.start + (pick.end - pick.start) * t;
  // The box is only a coarse test, since it is aligned to the axes and a turned bar fills just
  // part of it.
  if (!IsPointInPolygonXZ(planOutline, {hit.x, hit.z})) return;
  const Point3 d = hit - pick.start;
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(d, d)));
}

// ---- The move tool -------------------------------------------------------------------------

void Picture::SetElevation(float value) {
  elevation = value;
  MarkDirty(kDirtyFull);
}

bool Picture::AllowsHandle(int32_t handleKind) {
  return !(handleKind == 5 && faceViewer);
}

void Picture::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                            const Point3& delta, bool vertical, bool snap) {
  if (vertical) {
    // The start's y is read as the elevation above the ground, the way GetPivot reports it.
    elevation = std::clamp(startPosition.y + delta.y, -3600.0f, 3600.0f);
    if (snap && !box.IsEmpty()) {
      const float side = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
      // Snaps to the ground within a tenth of the longest side, held between 2 and 6 inches. For a
      // side of 30 the limit is 3, so 2.5 becomes 0 and 3.5 stays.
      if (std::fabs(elevation) < std::clamp(0.1f * side, 2.0f, 6.0f)) elevation = 0.0f;
    }
  } else {
    position.x = startPosition.x + delta.x;
    position.z = startPosition.z + delta.z;
  }
  MarkDirty(kDirtyFull);
}

void Picture::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                          float baseAngle, float deltaAngle) {
  Matrix m;
  // Works from the start point and base angle, not the present ones, so repeated calls during one
  // drag do not add up.
  m.Translate(-center);
  m.RotateY(deltaAngle);
  m.Translate(center);
  Point3 moved;
  m.TransformCoord(moved, startPoint);
  position.x = moved.x;
  position.z = moved.z;
  angle = baseAngle + deltaAngle;
  MarkDirty(kDirtyFull);
}

void Picture::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                         const Point3& baseScale, const Point3& deltaScale) {
  Matrix m;
  m.Translate(-center);
  // The delta is a change relative to 1: 0 leaves the size alone and 0.5 turns a base of 60 into
  // 90.
  m.ScaleXYZ(deltaScale.x + 1.0f, deltaScale.y + 1.0f, deltaScale.z + 1.0f);
  m.Translate(center);
  Point3 moved;
  m.TransformCoord(moved, startPoint);
  position.x = moved.x;
  position.z = moved.z;
  width = std::clamp((deltaScale.x + 1.0f) * baseScale.x, kMinSide, kMaxSide);
  // The height is read from z because GetScale reports it there.
  height = std::clamp((deltaScale.z + 1.0f) * baseScale.z, kMinSide, kMaxSide);
  MarkDirty(kDirtyFull);
}

void Picture::TransformShape(const Matrix& matrix) {
  // Only the foot and the heading are taken from the result; size, tilt and elevation keep their
  // values.
  Matrix m = GetXform();
  m.Multiply(matrix);
  position.x = m.m[3][0];
  position.z = m.m[3][2];
  Point3 direction{m.m[2][0], m.m[2][1], m.m[2][2]};
  // A mirroring matrix reverses the sense of the axes, so the direction is turned round before the
  // heading is read.
  if (m.IsMirrored()) direction = -direction;
  angle = WrapAnglePi(GetHeadingXZ(direction) + kHalfPiF);
  MarkDirty(kDirtyFull);
}

// ---- Carried by an animated object ---------------------------------------------------------

void Picture::SetModelMatrix(const Matrix& start, const Matrix& move) {
  if (move == Matrix::Identity || !faceViewer) {
    // The picture is a rigid rectangle: its carried placement is the motion after its own.
    SetModelRootMatrix(*model_, start, move);
  } else {
    // Facing the viewer it keeps turning to the camera where the motion takes its foot.
    const Matrix m = MatrixProduct(start, move);
    // The start matrix may already hold the flat lift; it is removed because PicturePlacement adds
    // it again.
    const float lift = tilt > 89.0f ? kPictureLiftWhenFlat : 0.0f;
    // A zero direction means no 3D camera has turned the picture since the last reset, so its own
    // angle serves.
    const float heading =
        lastDirection == Point3{0, 0, 0} ? angle : GetHeadingXZ(lastDirection) + kHalfPiF;
    const Matrix placed = PicturePlacement(width, height, tilt, heading,
                                           {m.m[3][0], m.m[3][1] - lift, m.m[3][2]});
    SetModelRootMatrix(*model_, placed, Matrix::Identity);
  }
  const Matrix& local = GetXform();
  // The plan bar and box follow the carried foot, while the stored position stays as it was.
  BuildOutlineAndBox(angle, {local.m[3][0], 0.0f, local.m[3][2]});
  PanelHost* host = GetPanelHost();
  // The box has just changed, so the scene's grid must file the picture again or lookups would use
  // its old place.
  if (Scene* scene = host ? host->GetScene() : nullptr; scene && (flags & kInScene))
    scene->Grid().UpdateObject(this);
}

}  // namespace caldrix
