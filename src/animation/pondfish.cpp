/*
 * Simulates the fish of one pond. Populate makes candidates and keeps those for which Init finds
 * room; Update then advances each fish, and Draw draws the models. Between decisions a fish only
 * steers on; at a decision it looks for food or wanders, then probes the way ahead. Those choices
 * set a target heading and speed, Steer eases the real values towards them, and Move turns the
 * result into a position and a model transform. The fish reach each other and the pellet list
 * through their school.
 */
#include "animation/pondfish.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/fishfood.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/random.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/effecthandlelist.h"
#include "persist/settings.h"

namespace caldrix {

namespace {

constexpr const char* kFishFolder = "data\\wildlife\\fish\\";
constexpr const char* kFishModels[8] = {"fish_gold.cxm",    "fish_hi.cxm",     "fish_ki.cxm",
                                        "fish_kohaku.cxm",  "fish_shiro.cxm",  "fish_taisho.cxm",
                                        "fish_tancho.cxm",  "fish_white.cxm"};
constexpr const char* kFishClips[Fish::kClipCount] = {"fish_idle.cxa", "fish_swim_slow.cxa",
                                                      "fish_swim_fast.cxa", "fish_eat.cxa"};
constexpr float kFishRayTop = 7200.0f;
constexpr int32_t kFishGroundMask = 0x10000;
constexpr int32_t kFishProbeMask = 0x90000;
constexpr int kFishPlaceTries = 100;
constexpr float kFishCruise = 6.0f;
constexpr float kFishDash = 12.0f;
constexpr float kFishBite = 9.0f;
constexpr float kFishTurnRate = kPiF / 4.0f;
constexpr float kFishFacing = 15.0f * kPiF / 180.0f;
constexpr float kFishAvoidPause = 2.0f;
constexpr float kFishFade = 0.2f;
constexpr size_t kFishFoodLimit = 30;
// What the fish borrow of the animation clock while no clips play (tests).
float FishClock() { return AnimationClock(); }
float FishStep() { return AnimationStep(); }

// Walks the whole part tree. The box part is hidden and remembered, so that Probe can show it just
// for a pick, and the body part is taken out of picking.
void FindFishParts(ModelPart& part, Fish& fish) {
  if (part.name == "nocol_BoundBox") {
    fish.boundPart = &part;
    part.SetVisible(false);
  } else if (part.name == "nocol_Body") {
    part.flags |= kPartNotPickable;
  }
  for (const auto& child : part.Children()) FindFishParts(*child, fish);
}

}  // namespace

// ---- Fish ------------------------------------------------------------------------------------

Fish::Fish(PondFish& owner, FishPond& water) : school(owner), pond(water) {
  // Dated back by the full pause, so that a new fish need not wait before it may seek food.
  avoidTime = FishClock() - kFishAvoidPause;
}

Fish::~Fish() { ctrl.reset(); }

bool Fish::Init(int index) {
  // The mask gives 0 to 7, one for each of the eight names; table and mask must change together.
  model.Set(GetModelInstance(std::string(kFishFolder) + kFishModels[RandomDraw() & 7]));
  if (model) ctrl = std::make_unique<AnimCtrl>(*model);
  bellyUp = pond.FishWaterEffect() == 5;
  if (model && model->Root()) {
    FindFishParts(*model->Root(), *this);
    const Box3& box = model->GetBounds();
    if (!box.IsEmpty()) {
      length = box.maxX - box.minX;
      height = box.maxY - box.minY;
      width = box.maxZ - box.minZ;
    }
  }
  // The centre lies half the height plus one below the surface: level 100 and height 4 give 97.
  // The height is still unscaled here, and the scale drawn later is at most 1.
  position.y = pond.FishWaterLevel() - height / 2 - 1;
  const Box3 area = pond.FishPondBox();
  bool placed = false;
  for (int attempt = 0; attempt < kFishPlaceTries && !placed; ++attempt) {
    const float x = area.minX + (area.maxX - area.minX) * RandomUnit();
    const float z = area.minZ + (area.maxZ - area.minZ) * RandomUnit();
    if (!pond.FishOutlineClosed() || !pond.FishOutlineContains(x, z)) continue;
    PickRecord pick({x, kFishRayTop, z}, {x, -kFishRayTop, z}, kFishGroundMask);
    pond.FishRayTest(pick);
    const float ground = pick.hit ? pick.hitPoint.y : 0.0f;
    // The water between the fish's depth and the ground must exceed its height. Where the ray
    // meets nothing, the ground counts as 0.
    if (position.y - ground <= height) continue;
    position.x = x;
    position.z = z;
    placed = true;
  }
  if (!placed) return false;
  const Box3 outline = pond.FishOutlineBounds();
  // The outline's shorter side limits both number and size, and index is the count of fish already
  // accepted. Below 36 there are none, below 60 two small ones, below 180 four with a blended
  // range: 120 gives t = 0.5 and scales from 0.5 to 0.8. The blend meets its neighbours at 60 and
  // 180.
  const float e = std::min(outline.maxX - outline.minX, outline.maxZ - outline.minZ);
  float low = 0.6f, high = 1.0f;
  if (e < 36.0f) return false;
  if (e < 60.0f) {
    if (index >= 2) return false;
    low = 0.4f;
    high = 0.6f;
  } else if (e < 180.0f) {
    if (index >= 4) return false;
    const float t = (e - 60.0f) / 120.0f;
    low = 0.4f + 0.2f * t;
    high = 0.6f + 0.4f * t;
  }
  scale = low + (high - low) * RandomUnit();
  // The sizes used for probing and separating shrink to half at most, though the model may be
  // drawn at 0.4.
  const float grow = std::max(scale, 0.5f);
  length *= grow;
  height *= grow;
  width *= grow;
  // Smaller fish gather speed faster: scale 0.4 gives 5.2 and 19.5, scale 1 gives 4 and 15.
  accelSlow = 4.0f + 2.0f * (1.0f - scale);
  accelFast = 15.0f + 7.5f * (1.0f - scale);
  speed = targetSpeed = kFishCruise;
  heading = targetHeading = kTwoPiF * RandomUnit();
  // The random delay keeps the fish of a school from all deciding in the same update.
  nextDecision = FishClock() + RandomUnit();
  wanderTime = 3.0f * RandomUnit();
  return true;
}

// Aims the fish at the nearest untaken pellet and returns true if it has one to go for. A pellet
// takes 0.1 off the hunger and Update adds 0.01 per unit of clock, so a fish at 0.3 that eats
// drops to 0.2 and ignores food until it is back at 0.25.
bool Fish::SeekFood() {
  const float clock = FishClock();
  if (avoiding || clock - avoidTime < kFishAvoidPause || hunger < 0.25f) return false;
  FishFood* nearest = nullptr;
  float best = 0.0f;
  for (FishFood* pellet : school.LiveFood()) {
    if (pellet->taken) continue;
    const float dx = pellet->position.x - position.x;
    const float dz = pellet->position.z - position.z;
    const float d2 = dx * dx + dz * dz;
    if (!nearest || d2 < best) {
      nearest = pellet;
      best = d2;
    }
  }
  if (!nearest) return false;
  Point3 to{nearest->position.x - position.x, 0.0f, nearest->position.z - position.z};
  const float distance = to.Normalize();
  const float dot = direction.x * to.x + direction.y * to.y + direction.z * to.z;
  // Rounding can push the dot product just past 1, where acos would give NaN, hence the clamp. The
  // angle has no sign; the side of the vertical plane along the fish's direction supplies it.
  const float a = std::acos(std::max(-1.0f, std::min(dot, 1.0f)));
  const Plane side = Plane::FromPoints(position, position + Point3{0, 1, 0}, position + direction);
  const float signedDistance = side.Distance(nearest->position);
  const float s = signedDistance > 0.00001f ? 1.0f : (signedDistance < -0.00001f ? -1.0f : 0.0f);
  heading = WrapAnglePi(heading);
  // Left unwrapped because Steer compares plain numbers: heading 3.0 with a turn of 0.5 must give
  // 3.5, as the equal angle -2.78 would send the fish round the long way.
  targetHeading = heading + s * a;
  seekingFood = true;
  // Lets the next update decide again at once, so the aim is renewed without the usual
  // quarter-unit wait.
  nextDecision = clock;
  // Within 15 degrees the fish bites if it is near enough, or else dashes; outside that it brakes
  // and turns towards the pellet first.
  if (std::fabs(s * a) < kFishFacing) {
    if (distance <= kFishBite) {
      eating = true;
      PlayAnim(kEat, false, kFishFade);
      nearest->taken = true;
      hunger = std::max(hunger - 0.1f, 0.0f);
      nearest->enabled = false;
    } else {
      targetSpeed = kFishDash;
    }
  } else {
    targetSpeed = 0.0f;
  }
  return true;
}

// Casts a level ray two widths long from the fish's centre, against the pond's surroundings and
// then the other fish. The kNoHit result is far larger than such a ray, so comparing two probes
// favours the open side.
float Fish::Probe(float angle) {
  const float a = heading + angle;
  const Point3 end = position + Point3{std::sin(a) * 2 * width, 0.0f, std::cos(a) * 2 * width};
  PickRecord pick(position, end, kFishProbeMask);
  pond.FishRayTest(pick);
  for (const auto& other : school.fish) {
    if (other.get() == this || !other->model) continue;
    if (other->boundPart) other->boundPart->SetVisible(true);
    other->model->Pick(pick, nullptr);
    if (other->boundPart) other->boundPart->SetVisible(false);
  }
  return pick.hit ? pick.bestDistance : kNoHit;
}

void Fish::Steer(bool probe) {
  const float clock = FishClock();
  const float dt = FishStep();
  float c = targetHeading;
  float d = targetSpeed;
  if (probe) {
    if (Probe(0.0f) != kNoHit) {
      // The side is chosen when avoidance starts and kept until a probe ahead is clear, so the
      // fish does not waver. Equal probes, including two open ones, choose the positive turn.
      if (!avoiding) avoidTurn = Probe(-kPiF / 4) > Probe(kPiF / 4) ? -kPiF / 4 : kPiF / 4;
      c = heading + avoidTurn;
      avoidTime = clock;
      seekingFood = false;
      d = 0.0f;
      avoiding = true;
    } else {
      avoiding = false;
    }
    // The cruising speed of 6 is not above the limit and gets the slow clip, a dash of 12 the fast
    // one. A fish told to stop still swims while it has to turn.
    int clip = d > 6.0f ? kSwimFast : kSwimSlow;
    if (d == 0.0f) clip = c != heading ? kSwimFast : kIdle;
    PlayAnim(clip, true, kFishFade);
  } else if (avoiding) {
    c = heading + avoidTurn;
    d = 0.0f;
  }
  // The step is clamped at the target, so speed never overshoots: a rate of 4 with dt 0.05 adds
  // 0.2, and reaching 6 from rest takes 1.5.
  const float rate = (d > 6.0f ? accelFast : accelSlow) * dt;
  if (d > speed) speed = std::min(speed + rate, d);
  if (d < speed) speed = std::max(speed - rate, d);
  const float turn = kFishTurnRate * dt;
  if (c > heading) heading = std::min(heading + turn, c);
  if (c < heading) heading = std::max(heading - turn, c);
  Move(dt * speed);
}

void Fish::PlayAnim(int clip, bool loop, float fade) {
  if (!ctrl) return;
  const float left = ctrl->GetTimeLeft();
  // A clip with a finite time left runs to its end, so swimming cannot cut off a bite.
  if (left != AnimCtrl::kForever && left != 0.0f) return;
  Anim* anim = school.Clip(clip);
  if (anim && !ctrl->IsPlaying(anim)) ctrl->StartAnim(*anim, loop, fade, 0.0f);
}

// Builds the transform in the order scale, roll, lift, heading, position; the forward row is read
// after the heading is in and before the translation. A distance of 0 just refreshes the model, as
// Separate and floating fish need.
void Fish::Move(float distance) {
  Matrix m = Matrix::Identity;
  if (scale != 1.0f) m.ScaleXYZ(scale, scale, scale);
  if (bellyUp) {
    const float b = std::sin((FishClock() + position.x) * 2.4f);
    // At full scale and height 10 the lift runs from 6 to 8, which undoes Init's depth of 6 and
    // bobs the fish up to 2 above the surface.
    const float lift = height * 0.2f * (0.5f * b + 0.5f) + height * 0.5f + 1.0f;
    m.RotateZ(kPiF);
    m.TranslateXYZ(0.0f, lift, 0.0f);
  }
  m.RotateY(heading);
  // Row vectors: the third row is where the model's +z points.
  Point3 ahead{m.m[2][0], 0.0f, m.m[2][2]};
  if (ahead.Normalize() > 0.0f) direction = ahead;
  position = position + distance * direction;
  m.Translate(position);
  if (model && model->Root()) {
    model->Root()->SetLocalTransform(m);
    model->MarkDirty();
  }
}

// Treats each fish as a circle of 0.4 times its longer side and moves both by half the overlap, in
// x and z only. Two fish 10 long need 8 between them; at 6 each moves by 1.
bool Fish::Separate(Fish& a, Fish& b) {
  if (std::fabs(a.position.y - b.position.y) >= 1.0f) return false;
  const float r = 0.4f * std::max(a.length, a.width) + 0.4f * std::max(b.length, b.width);
  Point3 apart = b.position - a.position;
  const float distance = apart.Normalize();
  if (distance >= r) return false;
  const float w = (r - distance) / 2;
  a.position.x -= w * apart.x;
  a.position.z -= w * apart.z;
  b.position.x += w * apart.x;
  b.position.z += w * apart.z;
  a.Move(0.0f);
  b.Move(0.0f);
  const float clock = FishClock();
  for (Fish* fish : {&a, &b}) {
    fish->targetSpeed = kFishCruise;
    fish->wanderTime = clock + 3.0f + 3.0f * RandomUnit();
  }
  return true;
}

// ---- PondFish --------------------------------------------------------------------------------

PondFish::PondFish(FishPond& water) : pond(water) {}

PondFish::~PondFish() { Clear(); }

int32_t PondFish::AttemptsFor(int32_t wildlifeAmount) {
  return wildlifeAmount >= 1 && wildlifeAmount <= 3 ? 2 * wildlifeAmount : 0;
}

Anim* PondFish::Clip(int index) const {
  return GetAnim(std::string(kFishFolder) + "anim\\" + kFishClips[index]);
}

void PondFish::Populate() {
  Clear();
  food.clear();
  const Settings* settings = Settings::Global();
  const int32_t attempts = AttemptsFor(settings ? settings->WildlifeAmt : 0);
  for (int32_t i = 0; i < attempts; ++i) {
    auto candidate = std::make_unique<Fish>(*this, pond);
    // The number passed counts accepted fish, so a refused candidate uses up an attempt but no
    // place.
    if (candidate->Init(static_cast<int>(fish.size()))) fish.push_back(std::move(candidate));
  }
}

void PondFish::Clear() { fish.clear(); }

std::vector<FishFood*> PondFish::LiveFood() {
  std::vector<FishFood*> live;
  for (size_t i = 0; i < food.size();) {
    auto* pellet = dynamic_cast<FishFood*>(EffectHandleList::Resolve(food[i]));
    if (!pellet || !pellet->enabled) {
      food.erase(food.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    live.push_back(pellet);
    ++i;
  }
  return live;
}

void PondFish::AddFood(FishFood& pellet) {
  std::vector<FishFood*> live = LiveFood();
  if (live.size() > kFishFoodLimit) {
    // The pellet that would expire soonest makes room. The test comes before the new one is added,
    // so the list can reach 31.
    FishFood* first = *std::min_element(live.begin(), live.end(), [](FishFood* a, FishFood* b) {
      return a->expiry < b->expiry;
    });
    first->enabled = false;
    food.erase(std::find(food.begin(), food.end(), first->handle));
  }
  food.push_back(pellet.handle);
}

void PondFish::Update() {
  const float clock = FishClock();
  const float dt = FishStep();
  for (size_t i = 0; i < fish.size();) {
    Fish& f = *fish[i];
    if (f.ctrl) f.ctrl->Update();
    // Advanced early so that each continue moves on; the branch that erases a fish steps back
    // first.
    ++i;
    if (f.bellyUp) {
      f.Move(0.0f);
      continue;
    }
    f.hunger = std::min(f.hunger + 0.01f * dt, 1.0f);
    if (f.eating) {
      // No new decision is made until the eating clip ends; without a controller the meal ends at
      // once.
      if (f.ctrl && f.ctrl->GetTimeLeft() != 0.0f) {
        f.Steer(false);
        continue;
      }
      f.eating = false;
    }
    if (clock < f.nextDecision) {
      f.Steer(false);
      continue;
    }
    f.nextDecision = clock + 0.25f;
    if (!f.SeekFood()) {
      f.seekingFood = false;
      f.targetHeading = f.heading;
      if (clock >= f.wanderTime) {
        f.wanderTime = clock + 3.0f + 3.0f * RandomUnit();
        // Alternates between rest and cruising, each for 3 to 6 units of clock.
        f.targetSpeed = f.targetSpeed > 0.0f ? 0.0f : kFishCruise;
      }
    }
    if (pond.FishOutlineClosed() && pond.FishOutlineContains(f.position.x, f.position.z)) {
      f.Steer(true);
    } else {
      // It swam out of the pond: gone.
      --i;
      fish.erase(fish.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (clock < nextSeparation) return;
  nextSeparation = clock + 0.1f;
  bool pushed = false;
  // Separate stands before the || so that it runs for each pair even after one was pushed. A push
  // can cause a new overlap, so the next update checks again without the 0.1 wait.
  for (size_t i = 0; i < fish.size(); ++i)
    for (size_t j = i + 1; j < fish.size(); ++j) pushed = Fish::Separate(*fish[i], *fish[j]) || pushed;
  if (pushed) nextSeparation = clock;
}

void PondFish::Draw() {
  for (const auto& f : fish)
    if (f->model && f->model->Root()) f->model->Draw(nullptr);
}

std::unique_ptr<PondFishSchool> MakePondFish(FishPond& pond) {
  auto school = std::make_unique<PondFish>(pond);
  school->Populate();
  return school;
}

}  // namespace caldrix
