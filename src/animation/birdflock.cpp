/*
 * Keeps the perches that objects offer and steers the birds between them. Candidates wait in a
 * pending list until ValidatePerches checks them against the scene and drops perches whose host
 * has gone or been rebuilt. Start makes the birds, and Update steps each one by its state, with
 * SeekPerch choosing a perch when a wait is over. Birds and perches point at each other without
 * owning, so whatever removes one must clear the other's pointer first.
 */
#include "animation/birdflock.h"

#include <chrono>
#include <cmath>

#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "models/model.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr float kFlockRayTop = 7200.0f;
constexpr int32_t kPerchAcceptMask = 0x90008;
constexpr int32_t kPerchAcceptMode = 2;
constexpr int32_t kPerchRayMask = 0x90001;
constexpr int32_t kPerchRayMode = 3;
constexpr float kPerchHeightTolerance = 12.0f;
constexpr float kPerchSameSpot = 2.0f;
constexpr float kPerchCheckSeconds = 10.0f;
constexpr int kPerchTries = 50;

// Counts from the first call, and goes on while the animation clock stands still.
float FlockWallClock() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<float>(Clock::now() - start).count();
}

float FlockDistance2(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// Tests four headings a quarter turn apart and sets bit k when the rays at 30, 45 and 60 degrees
// all pass. If just headings 0 and 2 are open the result is 5; 0 means the perch cannot be
// reached.
void BirdPerch::ComputeDirections(const Scene& scene) {
  directions = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    const float h = heading + static_cast<float>(k) * kHalfPiF;
    bool free = true;
    for (float elevation : {30.0f, 45.0f, 60.0f}) {
      const float e = elevation * kPiF / 180.0f;
      const Point3 d{std::sin(h) * std::cos(e), std::sin(e), std::cos(h) * std::cos(e)};
      // The ray runs inward from 1200 units out and stops 2 units short of the perch, so the
      // surface the bird sits on does not block it.
      PickRecord pick(position + 1200.0f * d, position + 2.0f * d, kPerchRayMask, nullptr,
                      nullptr, nullptr, kPerchRayMode);
      scene.RayTest(pick);
      if (pick.hit) {
        free = false;
        break;
      }
    }
    if (free) directions |= 1u << k;
  }
}

BirdFlock::BirdFlock(Scene& scene) : scene_(scene) {
  eye = [] { return Point3{}; };
  wallClock = FlockWallClock;
}

BirdFlock::~BirdFlock() {
  // Birds go first, because a bird's destructor may still write to its perch.
  Clear();
  ClearPerchList(perches_);
  ClearPerchList(pending_);
}

int32_t BirdFlock::BirdCount(int32_t wildlifeAmount) {
  switch (wildlifeAmount) {
    case 1: return 2;
    case 2: return 8;
    case 3: return 16;
    default: return 0;
  }
}

void BirdFlock::Start() {
  ValidatePerches();
  Clear();
  for (auto& perch : perches_) {
    perch->occupant = nullptr;
    // The scene may have changed since the rays were cast, so SeekPerch must cast them again at
    // the first use.
    perch->directions = BirdPerch::kUnknown;
  }
  const Settings* settings = Settings::Global();
  const int32_t count = BirdCount(settings ? settings->WildlifeAmt : 0);
  for (int32_t i = 0; i < count; ++i) {
    auto bird = std::make_unique<Bird>();
    bird->species = RandomDraw() % 3;
    bird->stateStart = AnimationClock();
    bird->Load();
    // Each bird draws its own waiting time, so they do not all arrive together.
    bird->StartWaiting();
    birds_.push_back(std::move(bird));
  }
}

void BirdFlock::Update() {
  if (birds_.empty()) {
    // With no birds out, the perches are checked at intervals of more than 10 seconds, measured by
    // the wall clock so that a paused animation does not hold this up.
    const float now = wallClock();
    if (now - lastPerchCheck_ > kPerchCheckSeconds) {
      ValidatePerches();
      lastPerchCheck_ = now;
    }
    return;
  }
  const float clock = AnimationClock();
  const Point3 walker = eye();
  for (auto& bird : birds_) {
    // The clip is advanced before the state code, which decides by the time left in it.
    if (bird->controller) bird->controller->Update();
    switch (bird->state) {
      case Bird::kWaiting:
        if (clock >= bird->stateEnd) SeekPerch(*bird);
        break;
      case Bird::kFlyingIn: bird->FlyIn(walker); break;
      case Bird::kPerched: bird->StayPerched(walker); break;
      case Bird::kFlyingAway: bird->FlyAway(); break;
      default: break;
    }
  }
}

void BirdFlock::Clear() {
  // A perch can carry the mark of a bird that never settled there. That bird's destructor would
  // not clear it, so all marks are wiped before the birds are deleted.
  for (auto& perch : perches_) perch->occupant = nullptr;
  birds_.clear();
}

void BirdFlock::ClearPerchList(std::vector<std::unique_ptr<BirdPerch>>& list) { list.clear(); }

void BirdFlock::Draw() {
  bool any = false;
  for (auto& bird : birds_) {
    if (bird->state == Bird::kWaiting || !bird->model || !bird->model->Root()) continue;
    bird->model->Draw(nullptr);
    any = true;
  }
  // Birds move every frame: the view keeps drawing while one shows.
  if (any)
    if (RenderDevice* device = Device()) device->pictureAnimated = true;
}

void BirdFlock::AddPendingPerch(const ObjectRef& host, const Point3& position) {
  // The candidates a host handed over before its last rebuild are outdated by this one: an
  // accessory rebuilt again and again outside the walkthrough keeps only its latest perches.
  ObjectTable* table = GetObjectTable();
  const Object* object = table ? table->ResolveObject(host) : nullptr;
  const uint32_t frame = object ? object->lastUpdateFrame : 0;
  // Several candidates from one rebuild share a frame and stay together; when the host comes back
  // with frame 7, those it gave at frame 5 go.
  std::erase_if(pending_, [&](const std::unique_ptr<BirdPerch>& candidate) {
    return candidate->host == host && candidate->candidateFrame != frame;
  });
  auto perch = std::make_unique<BirdPerch>();
  perch->candidateFrame = frame;
  perch->host = host;
  perch->position = position;
  // A random base heading keeps the approach directions from lining up across perches.
  perch->heading = kTwoPiF * RandomUnit();
  pending_.push_back(std::move(perch));
}

Object* BirdFlock::ResolveHost(const BirdPerch& perch) const {
  ObjectTable* table = GetObjectTable();
  Object* host = table ? table->ResolveObject(perch.host) : nullptr;
  return host && (host->flags & Object::kInScene) ? host : nullptr;
}

void BirdFlock::DropPerch(size_t index) {
  BirdPerch* perch = perches_[index].get();
  for (auto& bird : birds_) {
    if (bird->perch != perch) continue;
    // StartWaiting frees the perch through the bird's pointer, so it must run before that pointer
    // is cleared, and both before the perch is erased.
    bird->StartWaiting();
    bird->perch = nullptr;
  }
  perches_.erase(perches_.begin() + static_cast<std::ptrdiff_t>(index));
}

void BirdFlock::ValidatePerches() {
  for (size_t i = 0; i < perches_.size();) {
    // A perch accepted at host frame 40 is dropped once the host shows 52, since its surface may
    // have moved. The index advances only when nothing was erased, as the next perch slides into
    // the gap.
    const Object* host = ResolveHost(*perches_[i]);
    if (!host || host->lastUpdateFrame != perches_[i]->hostFrame) {
      DropPerch(i);
    } else {
      ++i;
    }
  }
  AcceptPendingPerches();
}

void BirdFlock::AcceptPendingPerches() {
  for (auto& candidate : pending_) {
    Object* host = ResolveHost(*candidate);
    if (!host) continue;
    candidate->hostFrame = host->lastUpdateFrame;
    const Point3& at = candidate->position;
    // A vertical ray looks for the surface under the candidate, asking the host itself first and
    // the whole scene only if the host is missed.
    PickRecord pick({at.x, kFlockRayTop, at.z}, {at.x, -kFlockRayTop, at.z}, kPerchAcceptMask,
                    nullptr, nullptr, nullptr, kPerchAcceptMode);
    host->Pick(pick);
    if (!pick.hit) scene_.RayTest(pick);
    // A candidate at height 100 with a hit at 109 is accepted and set to 109; a hit at 115 is too
    // far off and rejects it.
    if (!pick.hit || std::fabs(pick.hitPoint.y - at.y) > kPerchHeightTolerance) continue;
    candidate->position.y = pick.hitPoint.y;
    bool taken = false;
    for (const auto& perch : perches_)
      taken = taken || Point3::IsNear(perch->position, candidate->position, kPerchSameSpot);
    if (!taken) perches_.push_back(std::move(candidate));
  }
  // Accepted entries were moved out and are null by now, and the rejected ones get no second try,
  // so the whole list is emptied.
  ClearPerchList(pending_);
}

void BirdFlock::SeekPerch(Bird& bird) {
  bird.landed = false;
  bird.spotted = false;
  if (bird.perch && bird.perch->occupant == &bird) bird.perch->occupant = nullptr;
  bird.perch = nullptr;
  const int count = static_cast<int>(perches_.size());
  // Draws may repeat, so 50 tries can fail even with a free perch left. The count test also keeps
  // RandomInt from being given -1.
  for (int attempt = 0; count > 0 && attempt < kPerchTries; ++attempt) {
    BirdPerch& perch = *perches_[static_cast<size_t>(RandomInt(count - 1))];
    if (perch.occupant) continue;
    bool crowded = false;
    for (const auto& other : perches_) {
      if (other.get() == &perch || !other->occupant || other->occupant == &bird) continue;
      // A perch that failed its rays stays marked by a bird that does not sit there.
      if (other->occupant->perch != other.get()) continue;
      if (FlockDistance2(other->position, perch.position) < kPerchSpacing2) crowded = true;
    }
    if (crowded) continue;
    // The mark is set before the direction test on purpose: a perch without a free direction keeps
    // it, and later draws pass over it at once.
    perch.occupant = &bird;
    if (perch.directions == BirdPerch::kUnknown) perch.ComputeDirections(scene_);
    if (perch.directions == 0) continue;
    bird.perch = &perch;
    const Point3 walker = eye();
    // The bird's position is still that of its last flight here, because FlyIn has not yet moved
    // it.
    if (bird.IsSpotted(walker)) {
      // A fresh wait, not another search at the next frame.
      bird.state = Bird::kNew;
      bird.StartWaiting();
      return;
    }
    const float clock = AnimationClock();
    bird.state = Bird::kFlyingIn;
    bird.stateStart = clock;
    bird.stateEnd = Bird::kNever;
    bird.Play(Bird::kFly, true, 0.5f);
    bird.nextClipChange = clock + 1.0f + 2.0f * RandomUnit();
    // FlyIn advances at once, so state, clip and path must all be ready before it is called.
    bird.BuildFlightPath(true);
    bird.FlyIn(walker);
    return;
  }
  bird.perch = nullptr;
  bird.state = Bird::kNew;
  bird.StartWaiting();
}

}  // namespace caldrix
