/*
 * Carries one bird through a visit: it flies in along a curve, sits on its perch and flies off
 * again. FlyIn, StayPerched and FlyAway each do one frame of their state and switch to the next
 * state themselves. Both flights need BuildFlightPath first; AdvanceOnPath then moves the bird
 * along that polyline and PlaceModel writes position, angles and size to the model's root. State
 * and clip times are on the animation clock, with kNever for a change that no time triggers.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/birdflock.h"
#include "foundation/curves/arcs.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylinemeasure.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"

namespace caldrix {

namespace {

constexpr const char* kBirdFolder = "data\\wildlife\\bird\\";
constexpr const char* kBirdSpecies[3] = {"jay", "robin", "sparrow"};
constexpr float kBirdScale[3] = {0.06f, 0.05f, 0.04f};
constexpr const char* kBirdClipNames[Bird::kClipCount] = {
    "bird_idle0.cxa", "bird_idle1.cxa", "bird_idle2.cxa", "bird_idle3.cxa",
    "bird_idle4.cxa", "bird_idle5.cxa", "bird_takeoff.cxa", "fly.cxa",
    "glide.cxa",      "bird_prepland.cxa", "bird_land.cxa"};
constexpr float kBirdTurnRate = kPiF;  // 180 degrees per second
constexpr float kBirdPitchLimit = kPiF / 4.0f;
constexpr float kBirdFinalApproach = 14.0f;
constexpr float kBirdTakeoffRun = 18.0f;
constexpr float kBirdLookAhead = 12.0f;
constexpr int kBirdPathSamples = 32;
// The way out from a perch at the origin: it heads along +z and ends 1236 out and 564 up. Arrivals
// use the same points in reverse.
const Point3 kBirdPathTemplate[8] = {{0, 0, 0},      {0, 24, 12},    {0, 48, 36},
                                     {0, 84, 96},    {0, 204, 180},  {0, 324, 312},
                                     {0, 396, 528},  {0, 564, 1236}};

// Turns `value` toward `target` by at most `rate`, never past it.
float TurnToward(float value, float target, float rate) {
  const float delta = GetAngleDelta(value, target);
  // With a rate of 0.1, a gap of 0.5 closes by 0.1 and a gap of 0.03 closes fully, so the value
  // cannot swing around its target.
  if (delta > 0.00001f) return value + std::min(rate, delta);
  if (delta < -0.00001f) return value - std::min(rate, -delta);
  return value;
}

// A name beginning with "bird_" is every species' clip; any other is the species' own.
std::string BirdClipPath(int species, const char* name) {
  std::string file = name;
  const bool shared = file.size() >= 5 && std::equal(file.begin(), file.begin() + 5, "bird_",
                                                     [](char a, char b) {
                                                       return std::tolower(static_cast<unsigned char>(a)) == b;
                                                     });
  // For species 0, "fly.cxa" becomes "jay_fly.cxa", while "bird_land.cxa" keeps its name.
  if (!shared) file = std::string(kBirdSpecies[species]) + "_" + file;
  return kBirdFolder + file;
}

}  // namespace

Bird::Bird() = default;

Bird::~Bird() {
  // The controller was built on the model, so it goes while the model is still held.
  controller.reset();
  if (perch && perch->occupant == this) perch->occupant = nullptr;
}

void Bird::Load() {
  const int s = std::clamp(species, 0, 2);
  model.Set(GetModelInstance(std::string(kBirdFolder) + kBirdSpecies[s] + ".cxm"));
  if (model) controller = std::make_unique<AnimCtrl>(*model);
  for (int i = 0; i < kClipCount; ++i) clips[static_cast<size_t>(i)].Set(GetAnim(BirdClipPath(s, kBirdClipNames[i])));
}

void Bird::Play(int index, bool loop, float blend) {
  Anim* clip = clips[static_cast<size_t>(index)].get();
  if (controller && clip) controller->StartAnim(*clip, loop, blend, 0.0f);
}

// Without a controller the answer is 0, which the states read as a finished clip, so a bird whose
// model is missing still moves through its states.
float Bird::TimeLeft() const { return controller ? controller->GetTimeLeft() : 0.0f; }

bool Bird::Plays(int index) const {
  const Anim* clip = clips[static_cast<size_t>(index)].get();
  return controller && clip && controller->IsPlaying(clip);
}

// Does nothing for a bird that already waits, so a caller wanting a fresh wait must change the
// state first. The perch is freed for others, but the bird's pointer to it stays.
void Bird::StartWaiting() {
  if (state == kWaiting) return;
  if (perch && perch->occupant == this) perch->occupant = nullptr;
  state = kWaiting;
  const float clock = AnimationClock();
  stateStart = clock;
  if (controller) controller->Stop();
  // A draw of 0.5 makes the wait 20 seconds.
  stateEnd = clock + 10.0f + 20.0f * RandomUnit();
  path.clear();
}

void Bird::BuildFlightPath(bool arriving) {
  std::vector<Point3> points(std::begin(kBirdPathTemplate), std::end(kBirdPathTemplate));
  if (arriving) std::reverse(points.begin(), points.end());
  std::vector<float> headings;
  // Bit k stands for the perch's heading plus k quarter turns: directions of 5 with heading 0
  // offers 0 and 180 degrees.
  for (uint32_t k = 0; perch && k < 4; ++k)
    if (perch->directions & (1u << k)) headings.push_back(perch->heading + static_cast<float>(k) * kHalfPiF);
  float heading = 0.0f;
  if (!headings.empty()) {
    if (arriving) {
      heading = headings[static_cast<size_t>(RandomInt(static_cast<int>(headings.size()) - 1))];
    } else {
      // A departing bird takes the free direction nearest to its present yaw, which spares it a
      // sharp turn; an arriving one draws any of them.
      heading = headings[0];
      for (float h : headings)
        if (std::fabs(GetAngleDelta(yaw, h)) < std::fabs(GetAngleDelta(yaw, heading))) heading = h;
    }
  }
  const float sy = 0.75f + 0.5f * RandomUnit();
  const float sx = 0.75f + 0.5f * RandomUnit();
  Matrix m = Matrix::Identity;
  // Scaling and turning come before the move, while the perch end is still at the origin, so that
  // end of the template lands on the perch.
  if (sx != 1.0f || sy != 1.0f) m.ScaleXYZ(sx, sy, 1.0f);
  if (heading != 0.0f) m.RotateY(heading);
  const Point3 at = perch ? perch->position : Point3{};
  if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) m.Translate(at);
  SubdivideSpline(points, nullptr, path, false, &m, 0, kBirdPathSamples, false, nullptr);
  pathLength = GetPolylineLength(path, false);
  travelled = 0.0f;
  // The cursor remembers a place on the previous path and would be meaningless on the new one.
  cursorIndex = 0;
  cursorDistance = 0.0f;
}

void Bird::TurnTowardTargets(float step) {
  yaw = TurnToward(yaw, targetYaw, kBirdTurnRate * step);
  pitch = TurnToward(pitch, targetPitch, kBirdTurnRate * step);
}

bool Bird::AdvanceOnPath(bool arriving) {
  sizeFactor = 1.0f;
  float speed = kCruiseSpeed;
  bool finalApproach = false;
  const float quarter = pathLength / 4.0f;
  if (arriving) {
    if (travelled > pathLength - kBirdFinalApproach) {
      // Speed falls linearly over the last 14 units: with 7 left it is midway between cruise and
      // slow. Adding kSlowSpeed keeps the bird moving, where a speed falling to zero would never
      // quite reach the end.
      speed = (pathLength - travelled) / kBirdFinalApproach * (kCruiseSpeed - kSlowSpeed) + kSlowSpeed;
      finalApproach = true;
    }
    // The bird grows from nothing over the first quarter, so it does not pop into view: on a path
    // of 1600, 100 travelled gives a factor of 0.25.
    if (travelled < quarter && quarter > 0.0f) sizeFactor = travelled / quarter;
  } else {
    if (travelled < kBirdTakeoffRun)
      speed = (kCruiseSpeed - kSlowSpeed) * (travelled / kBirdTakeoffRun) + kSlowSpeed;
    if (travelled > pathLength - quarter && quarter > 0.0f)
      sizeFactor = (pathLength - travelled) / quarter;
  }
  const float step = AnimationStep();
  travelled = std::min(travelled + speed * step, pathLength);
  // Turns by the targets set in the previous frame; the new ones depend on the position computed
  // next.
  TurnTowardTargets(step);
  GetPolylinePointAtDistance(path, travelled, position, cursorIndex, cursorDistance, false);
  if (finalApproach) {
    targetPitch = 0.0f;
  } else if (travelled < pathLength - kBirdLookAhead) {
    // A second cursor: the look ahead must not move the bird's own.
    int index = cursorIndex;
    float distance = cursorDistance;
    Point3 ahead;
    GetPolylinePointAtDistance(path, travelled + kBirdLookAhead, ahead, index, distance, false);
    const Point3 u = ahead - position;
    targetYaw = GetHeadingXZ(u) + kHalfPiF;
    targetPitch = std::clamp(GetPitch(u), -kBirdPitchLimit, kBirdPitchLimit);
  } else {
    targetPitch = 0.0f;
  }
  PlaceModel();
  return travelled < pathLength;
}

void Bird::PlaceModel() {
  if (!model || !model->Root()) return;
  // A tenth of full size is the least, since a zero scale would flatten the matrix at the far end
  // of the path.
  const float f = std::clamp(sizeFactor, 0.1f, 1.0f);
  const float s = kBirdScale[std::clamp(species, 0, 2)] * f;
  Matrix m = Matrix::Identity;
  if (s != 1.0f) m.ScaleXYZ(s, s, s);
  // The half turn is made in the model's own axes, and pitch comes before yaw so that the bird
  // tilts about its own side axis whichever way it heads.
  m.RotateY(kPiF);
  m.RotateX(pitch);
  m.RotateY(yaw);
  m.Translate(position);
  model->Root()->SetLocalTransform(m);
  model->MarkDirty();
}

void Bird::FlyIn(const Point3& eye) {
  const float clock = AnimationClock();
  if (AdvanceOnPath(true)) {
    // The running clip stays until its change time or its end. Near the perch the landing
    // preparation takes over, and kNever then keeps the timed change from replacing it.
    if (clock < nextClipChange && TimeLeft() != 0.0f) {
      if (pathLength - travelled < kBirdFinalApproach && !Plays(kPrepLand)) {
        Play(kPrepLand, true, 1.0f);
        nextClipChange = kNever;
      }
      return;
    }
    int clip = kFly;
    if (pitch > 0.0f && (RandomDraw() & 1) == 0 && !Plays(kGlide)) clip = kGlide;
    Play(clip, true, 0.5f);
    nextClipChange = clock + 1.0f + 2.0f * RandomUnit();
    return;
  }
  // This part runs every frame until the landing clip ends; the flag lets that clip start just
  // once.
  if (!landed) {
    Play(kLand, false, 0.5f);
    nextClipChange = kNever;
    landed = true;
  }
  if (TimeLeft() != 0.0f) return;
  state = kPerched;
  stateStart = clock;
  targetPitch = 0.0f;
  stateEnd = clock + 6.0f + 24.0f * RandomUnit();
  Play(RandomDraw() % 6, false, 0.5f);
  nextClipChange = kNever;
  StayPerched(eye);
}

void Bird::StayPerched(const Point3& eye) {
  TurnTowardTargets(AnimationStep());
  PlaceModel();
  const float clock = AnimationClock();
  // The next idle clip starts half a second before the current one ends, which leaves time for the
  // 0.5 blend.
  if (clock >= nextClipChange || TimeLeft() <= 0.5f) {
    Play(RandomDraw() % 6, false, 0.5f);
    nextClipChange = kNever;
  }
  if (clock < stateEnd && !IsSpotted(eye)) return;
  state = kFlyingAway;
  stateStart = clock;
  stateEnd = kNever;
  Play(kTakeoff, false, 0.5f);
  nextClipChange = kNever;
  // The path must be replaced before FlyAway, which would otherwise advance on the finished
  // arrival path.
  BuildFlightPath(false);
  FlyAway();
}

void Bird::FlyAway() {
  if (!AdvanceOnPath(false)) {
    StartWaiting();
    return;
  }
  if (TimeLeft() <= 0.5f) {
    Play(kFly, true, 0.5f);
    nextClipChange = kNever;
  }
}

bool Bird::IsSpotted(const Point3& eye) {
  // Once seen, a bird stays spotted until SeekPerch clears the flag, even if the eye moves away
  // again.
  if (spotted) return true;
  const float dx = position.x - eye.x;
  // Below an eye height of 192 only ground distance counts: with the eye at 60 and the bird at
  // 200, dy is 0. With the eye at 400 it is -200.
  const float dy = eye.y < 192.0f ? 0.0f : position.y - eye.y;
  const float dz = position.z - eye.z;
  spotted = dx * dx + dy * dy + dz * dz < BirdFlock::kSpotDistance2;
  return spotted;
}

}  // namespace caldrix
