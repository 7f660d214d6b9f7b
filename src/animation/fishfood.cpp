/*
 * Moves fish food pellets from the throw until they end. ThrowFishFood creates a pellet, gives it
 * speed and an expiry time and hands it to the scene as an effect. Step then either lets Fly carry
 * it through the air or keeps it floating at its pond's level. A pellet that lands in a pond is
 * offered to the fish there, and clearing enabled ends it.
 */
#include "animation/fishfood.h"

#include <cmath>

#include "animation/pondfish.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "objects/typeids.h"
#include "render/device/device.h"
#include "scene/scene.h"
#include "terrain/terrain.h"
#include "water/pondfishhost.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

constexpr int32_t kFishFoodRayMask = 0x9000a;
constexpr float kFishFoodSinkLimit = 12.0f;
constexpr float kFishFoodRippleSpan = 0.01f;
constexpr float kFishFoodRippleOffset = 0.1f;
constexpr float kFishFoodThrowSpeed = 120.0f;
constexpr float kFishFoodLifetime = 30.0f;

class CreatorFishFood : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new FishFood(handle); }
  int32_t GetTypeId() const override { return FishFood::TypeId; }
  const char* GetTypeName() const override { return "FishFood"; }
  void BuildPropTemplate() override {}
};

}  // namespace

FishFood::FishFood(const ObjectRef& handle) : Effect(handle) {
  model.Set(GetModelInstance(kModelPath));
}

FishFood::~FishFood() = default;

// The pond is looked up by its handle on each call instead of being kept as a pointer, so a pond
// that has been removed yields null.
FishPond* FishFood::Pond() const {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<FishPond*>(table->ResolveObject(pond)) : nullptr;
}

bool FishFood::Step(float now, float dt) {
  // Expiry is not tested in flight; Fly checks it on landing in a pond.
  if (flying) {
    Fly(now, dt);
  } else if (now > expiry) {
    enabled = false;
  } else if (FishPond* water = Pond()) {
    SetPosition({position.x, water->FishWaterLevel() + kFloatHeight, position.z});
  } else {
    // Its pond is gone: nothing to float on.
    enabled = false;
  }
  return enabled;
}

void FishFood::Fly(float now, float dt) {
  velocity.y -= kGravity * dt;
  Point3 unit = velocity;
  // Normalize returns the length as well, so one call gives both the speed and the ray's
  // direction.
  if (unit.Normalize() < kSlowest) {
    enabled = false;
    return;
  }
  const Scene* design = scene ? scene : dynamic_cast<const Scene*>(&GetSceneServices());
  const Point3 old = position;
  position = position + dt * velocity;
  // The ray starts slightly behind the old position, so a surface right at that point is not
  // missed. At speed 120 and a step of 0.02 the pellet moves 2.4 and the ray is 2.5 long.
  PickRecord pick(old - 0.1f * unit, position, kFishFoodRayMask);
  if (design) design->RayTest(pick);
  if (pick.hit && pick.hitValue == kWaterHitValue) {
    auto* water = dynamic_cast<FishPond*>(pick.hitObject);
    // Water other than a pond gets a ripple, and the pellet ends there.
    if (!pick.hitObject || !water || pick.hitObject->GetTypeId() != kPondTypeId) {
      if (pick.hitObject && design) AddRippleBelow(*design, position, kFishFoodRippleSpan,
                                                   kFishFoodRippleOffset);
      enabled = false;
      return;
    }
    position = pick.hitPoint;
    pond = pick.hitObject->handle;
    flying = false;
    if (now > expiry) {
      enabled = false;
      return;
    }
    SetPosition({position.x, water->FishWaterLevel() + kFloatHeight, position.z});
    // Comes after the pond and the floating position are set, so the school receives a pellet
    // already in place.
    if (auto* school = dynamic_cast<PondFish*>(water->FishSchool())) school->AddFood(*this);
    water->AddFishRipple(position, kFishFoodRippleSpan, kFishFoodRippleOffset);
    return;
  }
  if (pick.hit) {
    const Point3& n = pick.hitNormal;
    const float along = velocity.x * n.x + velocity.y * n.y + velocity.z * n.z;
    // Mirrors the velocity at the surface and keeps a quarter of it: (40, -80, 0) on level ground
    // becomes (10, 20, 0). The position is then moved off the surface along the normal.
    velocity = 0.25f * (velocity - 2.0f * along * n);
    position = pick.hitPoint + n;
  }
  const Terrain* terrain = Terrain::Current();
  const float ground = terrain ? terrain->Grid().SampleVertexHeight(position.x, position.z) : 0.0f;
  // With the ground at 50 a pellet ends below 38; without a terrain the ground counts as 0.
  if (position.y < ground - kFishFoodSinkLimit) {
    enabled = false;
    return;
  }
  SetPosition(position);
}

void FishFood::SetPosition(const Point3& point) {
  // Stored even when there is no model, so the flight does not depend on one.
  position = point;
  if (!model || !model->Root()) return;
  Matrix m = Matrix::Identity;
  m.Translate(point);
  model->Root()->SetLocalTransform(m);
  model->MarkDirty();
}

void FishFood::Draw() {
  if (!enabled || !model || !model->Root()) return;
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
  model->Draw(nullptr);
}

ControlCreator& GetCreatorFishFood() {
  static CreatorFishFood creator;
  return creator;
}

FishFood* ThrowFishFood(const Point3& from, const Point3& direction, float now) {
  ObjectTable* table = GetObjectTable();
  auto* pellet = table ? dynamic_cast<FishFood*>(table->CreateObject(FishFood::TypeId)) : nullptr;
  if (!pellet) return nullptr;
  pellet->SetPosition(from);
  // The direction should have length 1, since a longer one throws the pellet faster.
  pellet->velocity = kFishFoodThrowSpeed * direction;
  pellet->flying = true;
  pellet->expiry = now + kFishFoodLifetime;
  GetSceneServices().AddEffect(*pellet);
  return pellet;
}

}  // namespace caldrix
