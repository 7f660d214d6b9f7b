#pragma once

#include <cstdint>
#include <memory>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/effect.h"
#include "objects/resref.h"
#include "objects/typeids.h"

namespace caldrix {

class Anim;
class AnimCtrl;
class ControlCreator;
class Model;
class Scene;

// A butterfly of the walkthrough: an animated library model that flutters at a random height
// above the ground, turns smoothly, climbs and sinks, turns back before the ground and stays
// inside a roaming box around what the view shows. Made at the walkthrough start (named
// "butterfly") and removed at its end. Lengths in inches, times in seconds of the animation
// clock. UI thread only: its draws come from the program-wide generator.
class Butterfly : public Effect {
 public:
  static constexpr int32_t TypeId = kButterflyTypeId;
  static constexpr float kRayTop = 7200.0f;

  explicit Butterfly(const ObjectRef& handle);
  ~Butterfly() override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Butterfly"; }

  // 2, 4 or 6 for "WildlifeAmt" 1 to 3; none otherwise.
  static int32_t CountFor(int32_t wildlifeAmount);
  // The roaming box, the model and its clip, the start place, heading, speed and climb.
  void Init();
  bool Step(float now, float dt) override;
  void Fly(float now, float dt);
  void Steer(float now);
  void ComputeRoamBox();
  void Draw() override;
  void CountKind(EffectStats& stats) const override { ++stats.effects; }
  // The ground (or whatever stands on it) under (x, z); 0 without a hit.
  float GroundUnder(float x, float z) const;

  ResRef<Model> model;
  std::unique_ptr<AnimCtrl> ctrl;
  int32_t state = 0;
  float nextSteer = 0.0f;
  float nextWander = 0.0f;
  Point3 position;
  Point3 velocity;
  float heading = 0.0f;
  float targetHeading = 0.0f;
  float speed = 0.0f;
  float climbSpeed = 0.0f;
  float targetClimb = 0.0f;
  Box3 roamBox;
  float delay = 0.0f;
  ResRef<Anim> flyClip;
  // The design it flies over (the installed scene services when not set).
  const Scene* scene = nullptr;
};

ControlCreator& GetCreatorButterfly();

}  // namespace caldrix
