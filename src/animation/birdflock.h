#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/resref.h"
#include "persist/objectref.h"
#include "scene/sceneflock.h"

namespace caldrix {

class Anim;
class AnimCtrl;
class Model;
class Object;
class Scene;
struct Bird;

// A place on an accessory where a bird may sit, with the four headings (heading + k pi/2)
// from which it can be reached; directions kUnknown until the rays have looked.
struct BirdPerch {
  static constexpr uint32_t kUnknown = 0x80000000u;
  ObjectRef host;
  // The host's last-rebuild frame when the perch was accepted (0 for a candidate).
  uint32_t hostFrame = 0;
  Point3 position;
  float heading = 0.0f;
  uint32_t directions = kUnknown;
  Bird* occupant = nullptr;
  // A candidate's host rebuild count when it was handed over (its next rebuild outdates it).
  uint32_t candidateFrame = 0;

  // Sets bit k when three rays (30, 45 and 60 degrees up) along heading + k pi/2 are free.
  void ComputeDirections(const Scene& scene);
};

// One small bird of the walkthrough: waits out of sight, flies in along a curved path to a
// perch, sits there playing idle clips and flies away when its time is up or the walker
// comes close. Times are the animation clock's, lengths inches.
struct Bird {
  enum State { kNew = 0, kWaiting = 1, kFlyingIn = 2, kPerched = 3, kFlyingAway = 4 };
  enum Clip { kTakeoff = 6, kFly = 7, kGlide = 8, kPrepLand = 9, kLand = 10, kClipCount = 11 };
  static constexpr float kNever = 9999999.0f;
  static constexpr float kCruiseSpeed = 105.6f;
  static constexpr float kSlowSpeed = 1.76f;

  ResRef<Model> model;
  Point3 position;
  float yaw = 0.0f;
  float pitch = 0.0f;
  float targetYaw = 0.0f;
  float targetPitch = 0.0f;
  int32_t species = 0;
  int32_t state = kNew;
  float stateStart = 0.0f;
  float stateEnd = kNever;
  float nextClipChange = kNever;
  BirdPerch* perch = nullptr;
  std::vector<Point3> path;
  float travelled = 0.0f;
  float pathLength = 0.0f;
  int cursorIndex = 0;
  float cursorDistance = 0.0f;
  bool landed = false;
  bool spotted = false;
  float sizeFactor = 1.0f;
  std::unique_ptr<AnimCtrl> controller;
  std::array<ResRef<Anim>, kClipCount> clips;

  Bird();
  ~Bird();
  void Load();
  void StartWaiting();
  void BuildFlightPath(bool arriving);
  // One step along the path; true while its end lies ahead.
  bool AdvanceOnPath(bool arriving);
  void TurnTowardTargets(float step);
  void PlaceModel();
  void FlyIn(const Point3& eye);
  void StayPerched(const Point3& eye);
  void FlyAway();
  bool IsSpotted(const Point3& eye);
  // Starts clip `index` when it is loaded and the bird has a model.
  void Play(int index, bool loop, float blend);
  float TimeLeft() const;
  bool Plays(int index) const;
};

// The birds of one scene and the perches they use (owned by the scene through SceneFlock).
// Perches outlive the walkthrough and are checked again at each start and every 10 seconds
// while no birds exist. Draws come from the program's random generator. UI thread only.
class BirdFlock : public SceneFlock {
 public:
  static constexpr float kSpotDistance2 = 1296.0f;
  static constexpr float kPerchSpacing2 = 2304.0f;

  explicit BirdFlock(Scene& scene);
  ~BirdFlock() override;

  // ---- SceneFlock ---------------------------------------------------------------------------
  void Start() override;
  void Update() override;
  void Clear() override;
  void Draw() override;
  void AddPendingPerch(const ObjectRef& host, const Point3& position) override;

  // 2, 8 or 16 birds for "WildlifeAmt" 1, 2 and 3; none otherwise.
  static int32_t BirdCount(int32_t wildlifeAmount);
  void ValidatePerches();
  void AcceptPendingPerches();
  void SeekPerch(Bird& bird);
  static void ClearPerchList(std::vector<std::unique_ptr<BirdPerch>>& list);

  const std::vector<std::unique_ptr<Bird>>& birds() const { return birds_; }
  const std::vector<std::unique_ptr<BirdPerch>>& perches() const { return perches_; }
  const std::vector<std::unique_ptr<BirdPerch>>& pendingPerches() const { return pending_; }

  // The eye of the active view's camera (the walker); the origin without one.
  std::function<Point3()> eye;
  // Wall-clock seconds for the perch checks.
  std::function<float()> wallClock;

 private:
  // The object a perch's host names while it is still the same object in the scene.
  Object* ResolveHost(const BirdPerch& perch) const;
  void DropPerch(size_t index);

  Scene& scene_;
  std::vector<std::unique_ptr<Bird>> birds_;
  std::vector<std::unique_ptr<BirdPerch>> perches_;
  std::vector<std::unique_ptr<BirdPerch>> pending_;
  float lastPerchCheck_ = 0.0f;
};

}  // namespace caldrix
