#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "objects/effect.h"
#include "objects/resref.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class FishPond;
class Model;
class Scene;

// A pellet of fish food thrown in the walkthrough: it flies under gravity, bounces off what it
// meets and floats on a pond until a fish eats it or it expires; on other water it splashes
// and is gone. Lengths in inches, times the frame clock's. UI thread only.
class FishFood : public Effect {
 public:
  static constexpr int32_t TypeId = kFishFoodTypeId;
  static constexpr const char* kModelPath = "data\\wildlife\\fish\\fish_food.cxm";
  static constexpr float kGravity = 96.0f;
  static constexpr float kSlowest = 16.0f;
  static constexpr float kFloatHeight = 0.25f;

  explicit FishFood(const ObjectRef& handle);
  ~FishFood() override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "FishFood"; }

  bool Step(float now, float dt) override;
  void Fly(float now, float dt);
  void SetPosition(const Point3& point);
  void Draw() override;
  void CountKind(EffectStats& stats) const override { ++stats.effects; }
  // The pond it floats on while that pond is still there.
  FishPond* Pond() const;

  ObjectRef pond{-1, 0};
  ResRef<Model> model;
  Point3 position;
  Point3 velocity;
  bool flying = false;
  bool taken = false;
  float expiry = 0.0f;
  // The design it flies in (the installed scene services when not set).
  const Scene* scene = nullptr;
};

ControlCreator& GetCreatorFishFood();

// Throws one pellet from `from` along `direction` (unit) into the scene's effects; null when
// none could be made.
FishFood* ThrowFishFood(const Point3& from, const Point3& direction, float now);

}  // namespace caldrix
