// The character's playing: starting and stopping, the pose of each frame, walking the path
// and the character values.
#include <algorithm>
#include <cmath>
#include <string>

#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/animsetlibrary.h"
#include "animation/character.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylinemeasure.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "panels/panelhost.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "scene/spatialgrid.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr float kPoseNearlyEqual = 0.00001f;
constexpr float kPulseLength = 0.1f;
constexpr float kSideSwing = 0.35f;
constexpr float kVariantFade = 1.0f;
// A root offset this much shorter than the last one (times the scale) means the clip wrapped.
constexpr float kWrapDrop = 6.0f;

// PostUpdate uses this to leave the spatial grid alone while a playing figure's box stays in
// place.
bool BoxesNear(const Box3& a, const Box3& b) {
  return Point3::IsNear({a.minX, a.minY, a.minZ}, {b.minX, b.minY, b.minZ}, kPoseNearlyEqual) &&
         Point3::IsNear({a.maxX, a.maxY, a.maxZ}, {b.maxX, b.maxY, b.maxZ}, kPoseNearlyEqual);
}

Scene* CharacterScene() {
  PanelHost* host = GetPanelHost();
  return host ? host->GetScene() : nullptr;
}

}  // namespace

// Leaves walkStart alone, so callers that need a particular start time set it themselves. Without
// a clip nothing is cleared.
void Character::ResetWalk() {
  if (!clip_) return;
  walkedBase = prevRootOffset = heading = 0.0f;
  arrived = false;
  variantIndex = 0;
  nextVariant = nextPulse = sideStart = nextSide = 0.0f;
  sideFrom = sideTo = 0.0f;
  characterValues.fill(0.0f);
  if (controller_ && controller_->IsPlaying(nullptr)) {
    // Pose the first frame, then stand still.
    controller_->StartAnim(*clip_->clip, false, 0.0f, 0.0f);
    // Stopping before UpdatePose makes that call skip the controller update and the variant step,
    // so the first frame is what gets placed.
    controller_->Stop();
    UpdatePose();
  }
}

void Character::Play() {
  // A copy of the name is passed, so the view stays valid even if animName is assigned during the
  // call.
  SetAnim(std::string(animName));
  if (boundParts.empty() || !clip_ || !controller_) {
    // Turning the preview off keeps PostUpdate from trying to play again on each frame outside a
    // walkthrough.
    preview = false;
    return;
  }
  walkedBase = prevRootOffset = heading = 0.0f;
  arrived = false;
  // Applies to standing figures without a start delay: with a 4-second clip and a draw of 0.5 the
  // animation begins 1 second in.
  float offset = 0.0f;
  // Standing figures of a crowd do not move in step.
  if (GetSceneServices().IsWalkthrough() && !walks && std::fabs(startDelay) < 0.00001f)
    offset = RandomUnit() * clip_->clip->duration * 0.5f;
  controller_->StartAnim(*clip_->clip, true, 0.0f, offset);
  const float clock = AnimationClock();
  // The first change comes one clip length plus 1 second and a random part later: at clock 10 with
  // a 2-second clip and a draw of 0.5 it is due at 14.5.
  nextVariant = clock + clip_->clip->duration + 1.0f + 3.0f * RandomUnit();
  nextPulse = clock + kPulseLength + 1.0f + 2.5f * RandomUnit();
  PickSide();
}

// Alternates between the middle (0) and a random side (-1 or 1). The old target becomes the new
// starting value, so consecutive swings join without a jump.
void Character::PickSide() {
  const float clock = AnimationClock();
  sideFrom = sideTo;
  sideStart = clock;
  float wait = 0.0f;
  if (sideTo != 0.0f) {
    sideTo = 0.0f;
    wait = 1.5f + 2.5f * RandomUnit();
  } else {
    sideTo = (RandomDraw() & 1) ? -1.0f : 1.0f;
    wait = 0.25f + 1.25f * RandomUnit();
  }
  // The wait is counted from the end of the swing. Turning to a side at clock 20 with a draw of
  // 0.2 gives a wait of 0.5, so the next change comes at 20.85.
  nextSide = clock + kSideSwing + wait;
}

void Character::StepVariants(float clock) {
  // Variants other than the first are started without looping, so the last tenth of a second makes
  // a change due at once instead of letting the clip run out.
  if (controller_->GetTimeLeft() <= 0.1f) nextVariant = clock;
  const int count = static_cast<int>(set_->variants.size());
  // While one clip blends into another both are set, and a further change has to wait for the
  // blend to end.
  const bool fading = controller_->current() && controller_->next();
  if (count <= 1 || fading || clock < nextVariant) return;
  // From the first variant a random one (the first again possibly); from any other back.
  const int index = clip_ == &set_->variants[0] ? RandomInt(count - 1) : 0;
  clip_ = &set_->variants[static_cast<size_t>(index)];
  controller_->StartAnim(*clip_->clip, index == 0, kVariantFade, 0.0f);
  variantIndex = index;
  nextVariant = clock + clip_->clip->duration + 1.0f + 3.0f * RandomUnit();
}

void Character::StepCharacterValues(float clock) {
  if (!controller_ || !controller_->IsPlaying(nullptr)) {
    characterValues.fill(0.0f);
    return;
  }
  // The pulse is half a sine wave over kPulseLength: 0.05 seconds after nextPulse it peaks at 1.
  // Once the full 0.1 seconds have passed it is back near 0 and the next pulse is scheduled.
  characterValues[kPulse] = 0.0f;
  if (clock > nextPulse) {
    const float d = std::min(clock - nextPulse, kPulseLength);
    characterValues[kPulse] = std::sin(d / kPulseLength * kPiF);
    if (d >= kPulseLength) nextPulse = clock + kPulseLength + 1.0f + 2.5f * RandomUnit();
  }
  if (clock >= nextSide) PickSide();
  // Linear swing, held at its target after kSideSwing. Halfway from 0 to -1 the result is -0.5,
  // which is split into 0.5 for kNegativeSide and 0 for kPositiveSide, so at most one of the two
  // is above zero.
  const float g =
      sideFrom + (sideTo - sideFrom) * std::clamp((clock - sideStart) / kSideSwing, 0.0f, 1.0f);
  characterValues[kNegativeSide] = std::max(-g, 0.0f);
  characterValues[kPositiveSide] = std::max(g, 0.0f);
  characterValues[kWave] = 0.5f + 0.5f * std::sin(clock);
}

void Character::PlaceStanding(Point3& position, Matrix& placement) {
  placement = Matrix::Identity;
  placement.ScaleXYZ(scale, scale, scale);
  // Mirrored before the turn, so the flip is across the model's own x axis whatever way the figure
  // faces.
  if (!clip_ && flipHoriz) placement.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  heading = 0.0f;
  if (pathPoints.size() >= 2) {
    const Point3& p0 = pathPoints[0];
    const Point3& p1 = pathPoints[1];
    // The extra half turn does what the reversed difference does in WalkAlongPath, so standing and
    // walking figures face along the path alike. With fewer than two points the heading stays 0.
    heading = GetHeadingXZ({p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}) + kHalfPiF + kPiF;
    placement.RotateY(heading);
  }
  position = pathPoints.empty() ? Point3{0, 0, 0} : pathPoints[0];
  placement.Translate(position);
}

void Character::UpdatePose() {
  const float clock = AnimationClock();
  const bool playing = controller_ && controller_->IsPlaying(nullptr);
  if (playing) {
    // The controller moves the parts first, because WalkAlongPath reads the distance walked from
    // the root bone's current pose.
    controller_->Update();
    if (set_) StepVariants(clock);
  }
  Point3 position{0, 0, 0};
  Matrix placement;
  if (walks && clip_) {
    WalkAlongPath(position, placement);
  } else {
    PlaceStanding(position, placement);
  }
  StepCharacterValues(clock);
  if (!model_) {
    poseBox = fullBox = Box3{};
    return;
  }
  if (ModelPart* root = model_->Root()) root->SetLocalTransform(placement);
  UpdateBoxes(position);
}

void Character::UpdateBoxes(const Point3& position) {
  if (!clip_) {
    poseBox = fullBox = model_->GetBounds();
    return;
  }
  // The box comes from the clip's stored bounds, not from the current pose. All eight corners are
  // turned and a new axis-aligned box is built around them: a 2 by 2 plan turned by 45 degrees
  // becomes about 2.83 wide.
  Matrix b;
  if (scale != 1.0f) b.ScaleXYZ(scale, scale, scale);
  b.RotateY(heading);
  b.Translate(position);
  Point3 corners[8];
  clip_->bounds.GetCorners(corners);
  b.TransformPoints(corners, 8);
  poseBox = Box3{};
  for (const Point3& corner : corners) poseBox.AddPoint(corner);
  if (model_->flags & kModelTransformsDirty) model_->RefreshTransforms();
  // poseBox holds the figure alone and is what drawing culls against; fullBox also takes in the
  // path of a walker.
  fullBox = poseBox;
  if (walks && !path.outline.points.empty()) {
    for (const Point3& p : path.outline.points) fullBox.AddPoint(p);
  }
}

Point3 Character::GetRootOffset() const {
  Matrix m;
  for (const ModelPart* part : boundParts) {
    if (!part) continue;
    // Each part's local matrix is multiplied onto the product so far, so boundParts has to run
    // from the outermost part inwards. The translation is in the matrix's fourth row.
    Matrix product = part->local;
    product.Multiply(m);
    m = product;
  }
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Distance comes from the root bone's travel rather than from the clock, which keeps the steps
// matched to the ground covered.
void Character::WalkAlongPath(Point3& position, Matrix& placement) {
  if (boundParts.empty()) {
    placement = Matrix::Identity;
    position = {0, 0, 0};
    return;
  }
  position = {0, 0, 0};
  if (pathPoints.empty()) return;
  float z = GetRootOffset().z;
  float g = std::fabs(z) * scale;
  // A clear drop in the offset means the loop began again, so one full travel is added. At scale 1
  // with a travel of 60, going from 58 to 2 raises walkedBase to 60 and the distance to 62.
  if (g < prevRootOffset - kWrapDrop * scale) walkedBase += clip_->travel * scale;
  const float d = std::max(g + walkedBase, 0.0f);
  float s = 0.0f;
  float ahead = 1.0f;
  const bool closed = IsClosedPath();
  // On a closed path of 200, a distance of 230 gives 30. An open path ends 1 inch early, so the
  // point 1 inch ahead still lies on it.
  if (pathLength > 0.0f && (closed || d < pathLength - 1.0f)) {
    s = std::fmod(d, pathLength);
    ahead = std::fmod(s + 1.0f, pathLength);
  } else {
    arrived = true;
    // At the end, or on a path without length, the walk returns to the first point. It goes on
    // from there unless a walkthrough runs with loop off, in which case PostUpdate ends it.
    walkedBase = prevRootOffset = heading = 0.0f;
    const bool walkthrough = GetSceneServices().IsWalkthrough();
    walkStart = walkthrough && !loop ? kFinished : 0.0f;
    if (walkStart != kFinished && controller_) {
      controller_->StartAnim(*clip_->clip, true, 0.0f, 0.0f);
      // The offset is read again because the restarted clip may have moved the root bone.
      z = GetRootOffset().z;
      g = std::fabs(z) * scale;
    }
  }
  prevRootOffset = g;
  Point3 q;
  Point3 qAhead;
  pathCursor_ = 0;
  pathCursorDistance_ = 0.0f;
  GetPolylinePointAtDistanceXZ(pathPoints, s, q, pathCursor_, pathCursorDistance_, closed);
  GetPolylinePointAtDistanceXZ(pathPoints, ahead, qAhead, pathCursor_, pathCursorDistance_,
                               closed);
  const float target = GetHeadingXZ({q.x - qAhead.x, q.y - qAhead.y, q.z - qAhead.z}) + kHalfPiF;
  const float delta = GetAngleDelta(heading, target);
  const bool playing = controller_ && controller_->IsPlaying(nullptr);
  // Small turns are eased: 45 degrees off turns by half of that, 22.5 degrees by a quarter, and
  // from 90 degrees the whole turn is made. At 135 degrees or more, or when nothing plays, the
  // heading snaps to the target.
  if (std::fabs(delta) < 0.75f * kPiF && playing) {
    heading += delta * std::clamp(std::fabs(delta) / (0.25f * kPiF) * 0.5f, 0.0f, 1.0f);
  } else {
    heading = target;
  }
  heading = WrapAnglePi(heading);
  placement = Matrix::Identity;
  // Takes out the clip's own travel, which the path position already accounts for; otherwise the
  // figure would move twice as far.
  placement.TranslateXYZ(0.0f, 0.0f, -z);
  placement.ScaleXYZ(scale, scale, scale);
  placement.RotateY(heading);
  placement.Translate(q);
  position = q;
}

// ---- Frames --------------------------------------------------------------------------------

void Character::PostUpdate() {
  const float clock = AnimationClock();
  const bool playing = controller_ && controller_->IsPlaying(nullptr);
  // Outside a walkthrough, selection and preview decide whether the figure plays; inside one,
  // walkStart and the start delay do.
  if (!GetSceneServices().IsWalkthrough()) {
    if (playing && !IsSelected()) {
      ResetWalk();
      MarkDirty(kDirtyFull);
      return;
    }
    if (!playing && IsSelected() && preview) Play();
  } else if (playing) {
    if (!IsClosedPath() && arrived && !loop) {
      ResetWalk();
      // Set after ResetWalk, whose pose step can write walkStart itself. The mark keeps the branch
      // below from starting the figure again.
      walkStart = kFinished;
      return;
    }
  } else if (walkStart != kFinished && clock - walkStart >= startDelay) {
    Play();
  }
  // Play can fail for want of a clip or parts, so the state is asked again here.
  if (!controller_ || !controller_->IsPlaying(nullptr)) return;
  if (!IsInChange()) {
    // Copied because UpdatePose overwrites poseBox.
    const Box3 before = poseBox;
    UpdatePose();
    if (!BoxesNear(before, poseBox)) {
      if (Scene* scene = CharacterScene()) scene->Grid().UpdateObject(this);
    }
  }
  // Shadows follow the moving figure, and the views draw its next frame.
  if (RenderDevice* device = Device()) device->cascadeEye.x = 9999999.0f;
  GetSceneServices().RequestRedraw();
}

void Character::Update() {
  ApplyPathSettings();
  if (WalksOnGround()) {
    path.UpdatePolyline(3, 0.0f, 9999999.0f, false, 9999999.0f, 8);
  } else {
    path.UpdatePolyline(3, 0.0f, 9999999.0f, true, 9999999.0f, 8);
  }
  pathPoints = path.outline.points;
  // A path of one point has no outline; the figure still stands on that point.
  if (pathPoints.empty()) path.GetTransformedPoints(pathPoints);
  pathLength = path.outline.GetPlanLength();
  walkedBase = heading = walkStart = 0.0f;
  nextVariant = nextPulse = sideStart = nextSide = 0.0f;
  sideFrom = sideTo = 0.0f;
  characterValues.fill(0.0f);
  // While a change is under way the clip binding is kept and the figure is only posed again;
  // SetAnim runs on updates outside a change.
  if (IsInChange()) {
    UpdatePose();
  } else {
    // Binds the clip's parts anew (the model or the clips may have changed).
    SetAnim(std::string(animName));
  }
  // Rests in the first-frame pose until the frame step starts it.
  ResetWalk();
  // Needed even after ResetWalk, which poses the figure only if it was playing.
  UpdatePose();
}

void Character::OnWalkthroughStart() {
  ResetWalk();
  // The start delay counts from here. It follows ResetWalk because posing a walker can change
  // walkStart.
  walkStart = AnimationClock();
  arrived = false;
}

void Character::OnWalkthroughStop() {
  walkStart = 0.0f;
  ResetWalk();
  MarkDirty(kDirtyFull);
}

// ---- Drawing -------------------------------------------------------------------------------

bool Character::HiddenInWalkthrough() const {
  if (!GetSceneServices().IsWalkthrough()) return false;
  // With a start at 100 and a delay of 5 the figure stays hidden until 105, the same moment at
  // which PostUpdate starts it.
  return walkStart == kFinished || AnimationClock() - walkStart < startDelay;
}

bool Character::ShowsPlanDecorations() {
  SceneServices& scene = GetSceneServices();
  if (scene.GetRenderMode() != 1 || scene.IsWalkthrough() || group.Index != -1) return false;
  // During a change, highlight and selection are not consulted; having a path to walk is enough.
  if (IsInChange()) return walks && clip_ != nullptr;
  return (flags & kHighlighted) || IsSelected();
}

bool Character::IsVisibleInPass(uint32_t renderMode) { return (renderMode & viewMask) != 0; }

void Character::Draw() {
  if (!model_ || HiddenInWalkthrough()) return;
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  // An empty box gives nothing to cull against, so the model is drawn anyway.
  if (pass->frustum.IntersectsBox(poseBox) || poseBox.IsEmpty()) model_->Draw(this);
  if (ShowsPlanDecorations() && walks && clip_) DrawOutline(*this, path, IsSelected());
}

void Character::DrawSorted() {
  if (!model_ || HiddenInWalkthrough()) return;
  const RenderPass* pass = CurrentPass();
  if (pass && (pass->frustum.IntersectsBox(poseBox) || poseBox.IsEmpty()))
    model_->DrawSorted(this);
}

Box2 Character::GetPlanBounds(RenderPass& pass) {
  if (!model_) return Box2{};
  planBounds = model_->GetPlanBounds(pass);
  return planBounds;
}

void Character::Pick(PickRecord& pick) {
  if (!model_) return;
  model_->Pick(pick, this, true);
}

}  // namespace caldrix
