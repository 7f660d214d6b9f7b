/*
 * Moves a fluttering model through a box fitted to the scene. Init needs the scene member set
 * beforehand if it is to be used, because the box and the ground height both come from it. Step
 * counts down a random delay and then calls Fly on each step. Fly moves the model and eases
 * heading and climb toward their targets, while Steer, run about four times a second from Fly,
 * picks those targets from the ground, the box and chance.
 */
#include "animation/butterfly.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "objects/sceneservices.h"
#include "render/device/device.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr const char* kButterflyFolder = "data\\wildlife\\butterfly\\";
constexpr const char* kButterflyModels[6] = {"charaxes.cxm", "ideopsis.cxm", "loxolomia.cxm",
                                             "monarch.cxm",  "morpho.cxm",   "tiger.cxm"};
constexpr const char* kButterflyClip = "data\\wildlife\\butterfly\\butterfly_flying.cxa";
constexpr int32_t kButterflyGroundMask = 0x90008;
constexpr int32_t kButterflyPerspective = 2;
constexpr float kButterflyLowest = 12.0f;
constexpr float kButterflyClimb = 24.0f;
constexpr float kButterflyDegree = kPiF / 180.0f;

class CreatorButterfly : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Butterfly(handle); }
  int32_t GetTypeId() const override { return Butterfly::TypeId; }
  const char* GetTypeName() const override { return "Butterfly"; }
  void BuildPropTemplate() override {}
};

}  // namespace

// The random delay lets butterflies made together set off at different moments.
Butterfly::Butterfly(const ObjectRef& handle) : Effect(handle) { delay = RandomUnit(); }

// flyClip is declared after ctrl and would be released before it, so the controller goes first,
// while its clip and model are still held.
Butterfly::~Butterfly() { ctrl.reset(); }

int32_t Butterfly::CountFor(int32_t wildlifeAmount) {
  return wildlifeAmount >= 1 && wildlifeAmount <= 3 ? 2 * wildlifeAmount : 0;
}

// The ray runs straight down from kRayTop to -kRayTop, so surfaces above 7200 inches are not met.
// Without a scene of its own it uses the installed services, provided they are a Scene.
float Butterfly::GroundUnder(float x, float z) const {
  const Scene* design = scene ? scene : dynamic_cast<const Scene*>(&GetSceneServices());
  if (!design) return 0.0f;
  PickRecord pick({x, kRayTop, z}, {x, -kRayTop, z}, kButterflyGroundMask);
  design->RayTest(pick);
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

// Starts from a 1200 by 120 by 1200 box, so even an empty scene leaves room to fly, then grows it
// by the shown objects and trims it to the terrain. An object spanning x -300 to 2000 over terrain
// ending at 1800 gives 0 to 1800.
void Butterfly::ComputeRoamBox() {
  roamBox = Box3{};
  roamBox.AddPoint({0, 0, 0});
  roamBox.AddPoint({1200, 120, 1200});
  auto* design = const_cast<Scene*>(scene ? scene : dynamic_cast<const Scene*>(&GetSceneServices()));
  if (!design) return;
  Box3 terrainBox;
  {
    ObjectListBatch batch(design->Objects());
    for (Object* object : design->Objects().UpdateOrder()) {
      const Box3 box = object->GetBox3();
      if (box.IsEmpty()) continue;
      // Terrain stretches only the height here; its x and z extent serves as an upper limit after
      // the loop.
      if (object->IsTerrain()) {
        terrainBox = box;
        roamBox.minY = std::min(roamBox.minY, box.minY);
        roamBox.maxY = std::max(roamBox.maxY, box.maxY);
      } else if (!(object->flags & Object::kHidden) &&
                 object->IsShownInView(kButterflyPerspective)) {
        roamBox.AddPoint({box.minX, box.minY, box.minZ});
        roamBox.AddPoint({box.maxX, box.maxY, box.maxZ});
      }
    }
  }
  roamBox.minX = std::max(roamBox.minX, 0.0f);
  roamBox.minZ = std::max(roamBox.minZ, 0.0f);
  if (!terrainBox.IsEmpty()) {
    roamBox.maxX = std::min(roamBox.maxX, terrainBox.maxX);
    roamBox.maxZ = std::min(roamBox.maxZ, terrainBox.maxZ);
  }
}

// The box must come first, since the start place is drawn from its middle half: for x from 0 to
// 1200 that is 300 to 900.
void Butterfly::Init() {
  ComputeRoamBox();
  const std::string path = std::string(kButterflyFolder) + kButterflyModels[RandomDraw() % 6];
  model.Set(GetModelInstance(path));
  ctrl.reset();
  if (model) ctrl = std::make_unique<AnimCtrl>(*model);
  flyClip.Set(GetAnim(kButterflyClip));
  const float width = roamBox.maxX - roamBox.minX;
  const float depth = roamBox.maxZ - roamBox.minZ;
  const float cx = 0.5f * (roamBox.minX + roamBox.maxX);
  const float cz = 0.5f * (roamBox.minZ + roamBox.maxZ);
  position.x = cx - width / 4 + (width / 2) * RandomUnit();
  position.z = cz - depth / 4 + (depth / 2) * RandomUnit();
  position.y = GroundUnder(position.x, position.z) + kButterflyLowest + 60.0f * RandomUnit();
  heading = targetHeading = 4.0f * kPiF * RandomUnit() - 2.0f * kPiF;
  speed = 24.0f + 24.0f * RandomUnit();
  const float k = 0.75f + 0.25f * RandomUnit();
  // With k from 0.75 to 1 this gives 12 to 24, so the flight begins rising.
  climbSpeed = targetClimb = 48.0f * k - 24.0f;
}

bool Butterfly::Step(float now, float dt) {
  if (delay > 0.0f) {
    delay -= dt;
    if (delay < 0.0f) {
      delay = 0.0f;
      state = 1;
      if (ctrl && flyClip) ctrl->StartAnim(*flyClip, true, 0.2f, 0.0f);
    }
  }
  // Tested after the countdown, so the step that ends the delay already flies.
  if (state == 1) Fly(now, dt);
  return enabled;
}

// Velocity is taken from the heading and climb as they stand before easing, and r keeps that same
// heading for the model, so it faces the way it moved.
void Butterfly::Fly(float now, float dt) {
  if (ctrl) ctrl->Update();
  Matrix r = Matrix::Identity;
  r.RotateY(heading);
  r.TransformCoord(velocity, {0.0f, climbSpeed, speed});
  // The share of the remaining gap closed in one step: 0.2 for a dt of 0.1, and never above half,
  // so a long step cannot overshoot the target.
  const float b = std::min(2.0f * dt, 0.5f);
  climbSpeed += (targetClimb - climbSpeed) * b;
  heading = WrapAnglePi(LerpAngle(heading, targetHeading, b));
  position = position + dt * velocity;
  if (model && model->Root()) {
    r.Translate(position);
    model->Root()->SetLocalTransform(r);
    model->MarkDirty();
  }
  if (now >= nextSteer) Steer(now);
}

// Looks a quarter second ahead, the same span as the wait until the next call. Later rules
// override earlier ones: ground, box edge, wandering, then height limits.
void Butterfly::Steer(float now) {
  const Point3 ahead = position + 0.25f * velocity;
  const float ground = GroundUnder(ahead.x, ahead.z);
  const float above = ground - ahead.y;
  if (above > 0.0f) {
    // Turns back within 15 degrees either way. Setting heading as well as its target makes the
    // turn immediate instead of eased.
    heading = targetHeading = heading + kPiF + (30.0f * RandomUnit() - 15.0f) * kButterflyDegree;
    nextWander += 2.0f;
  }
  if (ahead.x < roamBox.minX || ahead.x > roamBox.maxX || ahead.z < roamBox.minZ ||
      ahead.z > roamBox.maxZ) {
    const Point3 centre{0.5f * (roamBox.minX + roamBox.maxX), ahead.y,
                        0.5f * (roamBox.minZ + roamBox.maxZ)};
    heading = targetHeading = GetHeadingXZ(centre - ahead) + kHalfPiF;
  }
  if (now >= nextWander) {
    if (RandomDraw() & 1) {
      // Turns by 90 to 270 degrees; only the target changes, so Fly spreads the turn over several
      // steps.
      targetHeading += kPiF * RandomUnit() + kHalfPiF;
    } else {
      targetClimb = -climbSpeed;
    }
    nextWander = now + 2.0f + 4.0f * RandomUnit();
  }
  const float k = 0.75f + 0.25f * RandomUnit();
  // Runs after wandering so that a reversed climb cannot outlast a limit. With ground at 0 and
  // ahead.y at 10, above is -10 and the height 10 is under 12, so it climbs at 18 to 24.
  if (-above < kButterflyLowest || ahead.y < roamBox.minY) {
    targetClimb = kButterflyClimb * k;
  } else if (ahead.y >= roamBox.maxY) {
    targetClimb = -kButterflyClimb * k;
  }
  nextSteer = now + 0.25f;
}

void Butterfly::Draw() {
  if (delay > 0.0f || !model || !model->Root()) return;
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
  model->Draw(nullptr);
}

ControlCreator& GetCreatorButterfly() {
  static CreatorButterfly creator;
  return creator;
}

}  // namespace caldrix
