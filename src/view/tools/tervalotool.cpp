#include "view/tools/tervalotool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "view/editviewsdlg.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"
#include "view/viewrecord.h"

namespace caldrix {

namespace {

using platform::Vk;

constexpr std::array<float, 3> kWalkSpeeds = {72.0f, 144.0f, 288.0f};
constexpr std::array<float, 3> kRunSpeeds = {336.0f, 480.0f, 1152.0f};
// The eye never leaves this box.
constexpr float kMinEyeXZ = -36000.0f;
constexpr float kMaxEyeXZ = 72000.0f;
constexpr float kMaxEyeY = 36000.0f;
// The look-at point lies this far ahead of the eye.
constexpr float kLookDistance = 100.0f;
// The share of the remaining turn taken each frame.
constexpr float kSmoothing = 0.75f;
// Auto levelling turns the pitch back to level at this rate, radians per second.
constexpr float kLevelRate = kPiF / 3.0f;
// Holding a height key raises the rate by 240 inches per second each second, to 960.
constexpr float kHeightRate = 120.0f;
constexpr float kHeightRampLimit = 8.0f;
// The ground under the walker: the terrain, the pool tops and the walkable objects.
constexpr int32_t kWalkPickMask = 0x90008;
constexpr float kPickTop = 7200.0f;
// After a saved view is applied the mouse does not turn the view for this long, seconds.
constexpr float kMouseIgnoreTime = 1.0f;

constexpr std::array<int32_t, 8> kWalkableTypes = {
    kDeckTypeId,  kDeckStairsTypeId,  kPoolTypeId,       kPoolDeckingTypeId,
    kPatioTypeId, kPatioStairsTypeId, kPathStairsTypeId, kPondTypeId};

// Moves `value` towards `target` by `step` without passing it.
float ApproachWithoutPassing(float value, float target, float step) {
  const float next = value + step;
  return step > 0.0f ? std::min(next, target) : std::max(next, target);
}

}  // namespace

WalkInput ReadWalkKeys(const WalkKeys& keys, bool strafe) {
  WalkInput in;
  if (keys.up) in.move.z = 1.0f;
  if (keys.down) in.move.z = -1.0f;
  if (keys.padPlus) in.move.y = 1.0f;
  if (keys.padMinus) in.move.y = -1.0f;
  if (keys.left) in.turn = -1;
  if (keys.right) in.turn = 1;
  if (keys.plus) in.move.y = 1.0f;
  if (keys.minus) in.move.y = -1.0f;
  if (keys.walkButton) in.move.z = 1.0f;
  if (keys.w) in.move.z = 1.0f;
  if (keys.s) in.move.z = -1.0f;
  if (keys.a) in.move.x = -1.0f;
  if (keys.d) in.move.x = 1.0f;
  if ((keys.shift || strafe) && in.turn != 0) {
    in.move.x = static_cast<float>(in.turn);
    in.turn = 0;
  }
  in.run = keys.shift;
  return in;
}

float WalkSpeed(int index, bool run) {
  const size_t i = index >= 0 && index <= 2 ? static_cast<size_t>(index) : 1;
  return run ? kRunSpeeds[i] : kWalkSpeeds[i];
}

Point3 WalkForward(float yaw, float pitch) {
  return {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

bool IsWalkableObject(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  if (!object) return false;
  return std::any_of(kWalkableTypes.begin(), kWalkableTypes.end(),
                     [object](int32_t type) { return object->IsKindOf(type); });
}

TervaloTool::~TervaloTool() {
  if (cursorHidden_) platform::ShowCursor(true);
}

bool TervaloTool::Activate() {
  Tool::Activate();
  heightKeyStart_ = -1.0f;
  mouseIgnoreUntil_ = 0.0f;
  leftButton_ = false;
  rightButton_ = false;
  savedSelection_.clear();
  if (Scene* s = scene()) {
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, true);
    for (Object* object : selected) savedSelection_.push_back(object->handle);
    s->ClearSelection();
  }
  View* v = view();
  if (!v) return true;
  savedViewKind_ = v->ViewKind();
  v->SetViewKind(View::kPerspective, false);
  const ViewRecord& record = v->record(View::kPerspective);
  startEye_ = record.eye;
  startAt_ = record.target;
  // The walk starts on the ground under the camera at walk height, looking level along its
  // heading.
  Point3 eye = record.eye;
  Point3 at = record.target;
  at.y = eye.y;
  eye.y = GetWalkEyeHeight(eye);
  at.y = eye.y;
  SetCamera(eye, at);
  RecenterCursor();
  BeginCapture();
  // The walk's keys go to the view, whichever window had the keyboard before.
  if (v->viewport()) v->viewport()->SetFocus();
  if (!cursorHidden_) {
    platform::ShowCursor(false);
    cursorHidden_ = true;
  }
  return true;
}

void TervaloTool::Deactivate() {
  Tool::Deactivate();
  if (Scene* s = scene()) {
    std::vector<Object*> selection;
    if (ObjectTable* table = GetObjectTable()) {
      for (const ObjectRef& ref : savedSelection_)
        if (Object* object = table->ResolveObject(ref)) selection.push_back(object);
    }
    if (!selection.empty()) s->SelectObjects(selection);
  }
  savedSelection_.clear();
  if (View* v = view()) {
    ViewRecord& record = v->record(View::kPerspective);
    record.eye = startEye_;
    record.target = startAt_;
    v->SetViewKind(savedViewKind_, true);
    if (v->viewport()) v->viewport()->SetFocus();
  }
  if (cursorHidden_) {
    platform::ShowCursor(true);
    cursorHidden_ = false;
  }
}

void TervaloTool::TrackMouse(WindowPoint point) {
  point_ = point;
  View* v = view();
  if (!v || !v->viewport()) return;
  mouse_ = v->viewport()->ClientToScreen(platform::Point{point.x, point.y});
}

bool TervaloTool::OnMouseMove(WindowPoint point) {
  TrackMouse(point);
  return true;
}

bool TervaloTool::OnLButtonDown(WindowPoint point) {
  TrackMouse(point);
  leftButton_ = true;
  return true;
}

bool TervaloTool::OnLButtonUp(WindowPoint point) {
  TrackMouse(point);
  leftButton_ = false;
  return true;
}

bool TervaloTool::OnRButtonDown(WindowPoint point) {
  TrackMouse(point);
  rightButton_ = true;
  return true;
}

bool TervaloTool::OnRButtonUp(WindowPoint point) {
  TrackMouse(point);
  rightButton_ = false;
  return true;
}

void TervaloTool::OnTick() {
  View* v = view();
  if (!v) return;
  ViewHost& host = v->host();
  // Another program in front gets its pointer back.
  if (!host.IsActive()) {
    if (captured_) EndCapture();
    return;
  }
  if (!captured_) BeginCapture();
  const float now = host.Clock();
  LookWithMouse(now);
  WalkKeys keys;
  keys.up = KeyHeld(Vk::kUp);
  keys.down = KeyHeld(Vk::kDown);
  keys.left = KeyHeld(Vk::kLeft);
  keys.right = KeyHeld(Vk::kRight);
  keys.padPlus = KeyHeld(Vk::kAdd);
  keys.padMinus = KeyHeld(Vk::kSubtract);
  keys.plus = KeyHeld(Vk::kOemPlus);
  keys.minus = KeyHeld(Vk::kOemMinus);
  const Settings* settings = host.GetSettings();
  const bool swap = settings && settings->TWSwapMouseButtons;
  keys.walkButton = swap ? leftButton_ : rightButton_;
  keys.w = KeyHeld('W');
  keys.s = KeyHeld('S');
  keys.a = KeyHeld('A');
  keys.d = KeyHeld('D');
  keys.shift = KeyHeld(Vk::kShift);
  Step(keys, now, host.FrameTimeStep());
}

void TervaloTool::LookWithMouse(float now) {
  View* v = view();
  int dx = std::clamp(mouse_.x - lastMouse_.x, -kMouseStepLimit, kMouseStepLimit);
  int dy = std::clamp(mouse_.y - lastMouse_.y, -kMouseStepLimit, kMouseStepLimit);
  lastMouse_ = mouse_;
  if (mouseIgnoreUntil_ > 0.0f) {
    if (now < mouseIgnoreUntil_) {
      dx = 0;
      dy = 0;
    } else {
      mouseIgnoreUntil_ = 0.0f;
    }
  }
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  const float across = settings ? settings->TWViewFactors[0] : 0.005f;
  float upDown = settings ? settings->TWViewFactors[1] : 0.005f;
  if (settings && settings->TWViewInverted) upDown = -upDown;
  yawTarget_ += static_cast<float>(dx) * across;
  pitchTarget_ = std::clamp(pitchTarget_ + static_cast<float>(dy) * upDown, -kMaxPitch, kMaxPitch);
  // The pointer stays inside the window, away from its edges, so that it never stops the
  // look at the screen's border.
  ViewportHost* viewport = v ? v->viewport() : nullptr;
  if (!viewport || !viewport->HasCapture() || v->host().IsUITestPlaying()) return;
  const platform::Point origin = viewport->ClientToScreen({0, 0});
  const platform::Size size = viewport->ClientSize();
  const auto inside = [](int value, int low, int extent) {
    if (extent <= 2 * kMouseStepLimit) return low + extent / 2;
    return std::clamp(value, low + kMouseStepLimit, low + extent - kMouseStepLimit);
  };
  const platform::Point held{inside(mouse_.x, origin.x, size.width),
                             inside(mouse_.y, origin.y, size.height)};
  if (held.x == mouse_.x && held.y == mouse_.y) return;
  mouse_ = held;
  lastMouse_ = held;
  v->host().SetLastMousePoint(held);
  viewport->MoveCursor(held);
}

void TervaloTool::RecenterCursor() {
  View* v = view();
  ViewportHost* viewport = v ? v->viewport() : nullptr;
  if (viewport) {
    const platform::Size size = viewport->ClientSize();
    const platform::Point centre = viewport->ClientToScreen({size.width / 2, size.height / 2});
    viewport->MoveCursor(centre);
    mouse_ = centre;
    lastMouse_ = centre;
    v->host().SetLastMousePoint(centre);
  }
  yawTarget_ = yaw_;
  pitchTarget_ = pitch_;
}

void TervaloTool::Step(const WalkKeys& keys, float now, float dt) {
  if (yawTarget_ > kTwoPiF) {
    yawTarget_ -= kTwoPiF;
    yaw_ -= kTwoPiF;
  } else if (yawTarget_ < -kTwoPiF) {
    yawTarget_ += kTwoPiF;
    yaw_ += kTwoPiF;
  }
  const float oldYaw = yaw_;
  const float oldPitch = pitch_;
  // The view follows the mouse smoothly, a share of the way each frame.
  yaw_ = ApproachWithoutPassing(yaw_, yawTarget_, kSmoothing * GetAngleDelta(yaw_, yawTarget_));
  pitch_ = ApproachWithoutPassing(pitch_, pitchTarget_,
                                  kSmoothing * GetAngleDelta(pitch_, pitchTarget_));

  View* v = view();
  Settings* settings = v ? v->host().GetSettings() : nullptr;
  const WalkInput in = ReadWalkKeys(keys, settings && settings->TWViewStrafe);
  const int speedIndex = settings ? (in.run ? settings->TWRunSpeed : settings->TWWalkSpeed) : 1;
  const float speed = WalkSpeed(speedIndex, in.run);
  const Point3& m = in.move;
  if (m.x * m.x + m.y * m.y + m.z * m.z < 1e-10f && in.turn == 0 &&
      std::fabs(yaw_ - oldYaw) < 1e-5f && std::fabs(pitch_ - oldPitch) < 1e-5f) {
    heightKeyStart_ = -1.0f;
    return;
  }
  if (m.y == 0.0f) {
    heightKeyStart_ = -1.0f;
  } else if (settings) {
    if (heightKeyStart_ < 0.0f) heightKeyStart_ = now;
    const float ramp = std::min(kHeightRampLimit, 2.0f * (now - heightKeyStart_));
    settings->TWViewWalkHeight = std::clamp(
        settings->TWViewWalkHeight + ramp * kHeightRate * m.y * dt, kMinWalkHeight, kMaxWalkHeight);
  }
  const float turnSpeed = settings ? settings->TWViewTurnSpeed : 60.0f;
  yawTarget_ += static_cast<float>(in.turn) * turnSpeed * (kPiF / 180.0f) * dt;
  Move(m, speed, dt);
}

void TervaloTool::Move(const Point3& move, float speed, float dt) {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  if (settings && settings->TWViewAutoLevel && move.x * move.x + move.z * move.z != 0.0f &&
      std::fabs(pitchTarget_) > 1e-5f) {
    const float step = kLevelRate * dt;
    pitchTarget_ = pitchTarget_ > 0.0f ? std::max(0.0f, pitchTarget_ - step)
                                       : std::min(0.0f, pitchTarget_ + step);
  }
  // The move turned to the heading; diagonal moves are not slowed down.
  const float c = std::cos(yaw_);
  const float s = std::sin(yaw_);
  eye_.x += (move.x * c + move.z * s) * speed * dt;
  eye_.z += (move.z * c - move.x * s) * speed * dt;
  eye_.y = GetWalkEyeHeight(eye_);
  eye_.x = std::clamp(eye_.x, kMinEyeXZ, kMaxEyeXZ);
  eye_.z = std::clamp(eye_.z, kMinEyeXZ, kMaxEyeXZ);
  eye_.y = std::clamp(eye_.y, -kMaxEyeY, kMaxEyeY);
  const Point3 forward = WalkForward(yaw_, pitch_);
  at_ = {eye_.x + kLookDistance * forward.x, eye_.y + kLookDistance * forward.y,
         eye_.z + kLookDistance * forward.z};
  ShowCamera();
}

void TervaloTool::ShowCamera() {
  View* v = view();
  if (!v) return;
  ViewRecord& record = v->CurrentRecord();
  record.eye = eye_;
  record.target = at_;
  v->UpdateLayout();
  v->host().RequestRedraw();
}

float TervaloTool::GetWalkEyeHeight(const Point3& p) const {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  const float walkHeight = settings ? settings->TWViewWalkHeight : 66.0f;
  float ground = 0.0f;
  if (Scene* s = scene()) {
    PickRecord pick({p.x, kPickTop, p.z}, {p.x, -kPickTop, p.z}, kWalkPickMask, nullptr, nullptr,
                    nullptr, 2, &IsWalkableObject);
    s->RayTest(pick);
    if (pick.hit) ground = pick.hitPoint.y;
  }
  return ground + walkHeight;
}

void TervaloTool::SetCamera(const Point3& eye, const Point3& at) {
  eye_ = eye;
  at_ = at;
  View* v = view();
  if (Settings* settings = v ? v->host().GetSettings() : nullptr) {
    const float ground = GetWalkEyeHeight(eye) - settings->TWViewWalkHeight;
    settings->TWViewWalkHeight = std::clamp(eye.y - ground, kMinWalkHeight, kMaxWalkHeight);
  }
  const Point3 look{at.x - eye.x, at.y - eye.y, at.z - eye.z};
  yaw_ = yawTarget_ = WrapAnglePi(GetHeadingXZ(look) + kHalfPiF);
  pitch_ = pitchTarget_ = GetPitch(look);
  Move({}, 0.0f, 0.0f);
}

void TervaloTool::EditViews() {
  View* v = view();
  if (!v) return;
  if (EditViewsDlg::Run(*v) == platform::kIdOk) {
    const ViewRecord& record = v->record(View::kPerspective);
    SetCamera(record.eye, record.target);
    mouseIgnoreUntil_ = v->host().Clock() + kMouseIgnoreTime;
  }
  RecenterCursor();
}

bool TervaloTool::OnKeyDown(int virtualKey) {
  if (TestHotKeys(virtualKey)) return true;
  View* v = view();
  if (!v) return true;
  switch (virtualKey) {
    case Vk::kEscape:
      v->host().StopWalkthrough();
      break;
    case Vk::kPause:
      v->host().ToggleAnimationPause();
      break;
    case 'V':
    case Vk::kF1 + 5:  // F6
      EditViews();
      break;
    default:
      break;
  }
  return true;
}

}  // namespace caldrix
