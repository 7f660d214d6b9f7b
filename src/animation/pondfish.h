#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/resref.h"
#include "persist/objectref.h"
#include "water/pondfishhost.h"

namespace caldrix {

class Anim;
class AnimCtrl;
class FishFood;
class Model;
class ModelPart;
class PondFish;

// One fish of a pond: it wanders (resting or swimming), steers around obstacles and the other
// fish, keeps inside the pond at a depth and swims to food. Lengths in inches, speeds inches
// per second, times the animation clock's.
struct Fish {
  enum Clip { kIdle = 0, kSwimSlow = 1, kSwimFast = 2, kEat = 3, kClipCount = 4 };
  static constexpr float kNoHit = 9999999.0f;

  Fish(PondFish& school, FishPond& pond);
  ~Fish();

  // Model, size, depth and place in the pond; false when the fish does not fit (refused).
  bool Init(int index);
  bool SeekFood();
  float Probe(float angle);
  void Steer(bool probe);
  void PlayAnim(int clip, bool loop, float fade);
  void Move(float distance);
  static bool Separate(Fish& a, Fish& b);

  PondFish& school;
  FishPond& pond;
  ResRef<Model> model;
  std::unique_ptr<AnimCtrl> ctrl;
  Point3 position;
  Point3 direction{0, 0, 1};
  float heading = 0.0f;
  float speed = 0.0f;
  float targetHeading = 0.0f;
  float targetSpeed = 0.0f;
  bool seekingFood = false;
  float nextDecision = 0.0f;
  float wanderTime = 0.0f;
  float length = 0.0f;
  float height = 0.0f;
  float width = 0.0f;
  float scale = 1.0f;
  bool avoiding = false;
  float avoidTurn = 0.0f;
  float avoidTime = 0.0f;
  ModelPart* boundPart = nullptr;
  float hunger = 1.0f;
  float accelSlow = 4.0f;
  float accelFast = 15.0f;
  bool eating = false;
  bool bellyUp = false;
};

// The fish of one pond (the pond owns it). The four clips and the pellet model are shared by
// every school of the run. Draws come from the program's generator. UI thread only.
class PondFish : public PondFishSchool {
 public:
  explicit PondFish(FishPond& pond);
  ~PondFish() override;

  // 2, 4 or 6 attempts for "WildlifeAmt" 1 to 3; none otherwise.
  static int32_t AttemptsFor(int32_t wildlifeAmount);
  void Populate();
  void Clear();
  void Update() override;
  void Draw() override;
  // Files a pellet that landed on this pond; with more than 30 listed, one goes first.
  void AddFood(FishFood& food);
  // The live pellets listed; dead entries are dropped.
  std::vector<FishFood*> LiveFood();
  Anim* Clip(int index) const;

  FishPond& pond;
  std::vector<std::unique_ptr<Fish>> fish;
  // Pellets by handle: a pellet the scene deleted no longer resolves.
  std::vector<ObjectRef> food;
  float nextSeparation = 0.0f;
};

// The pond's fish as the application installs them (populated).
std::unique_ptr<PondFishSchool> MakePondFish(FishPond& pond);

}  // namespace caldrix
