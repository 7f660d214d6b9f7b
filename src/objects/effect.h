#pragma once

#include <cstdint>
#include <string>

#include "objects/control.h"
#include "persist/objectref.h"

namespace caldrix {

class Object;

// Counters of the effects in a scene (for the statistics panel).
struct EffectStats {
  int32_t effects = 0;
  int32_t billboardEmitters = 0;
  int32_t decalEmitters = 0;
  int32_t billboardParticles = 0;
  int32_t decalParticles = 0;
  int32_t fires = 0;
  int32_t sounds = 0;
  int32_t leaves = 0;
};

// A small live thing that animates the scene around the design objects (particles, sounds,
// fire): a control but not an object, so it is never picked, selected or saved. The scene
// keeps the handles of its effects, steps the enabled ones once per update and draws them in
// the 3D passes; an owner rebuilds its effects from its model whenever it is rebuilt and
// removes them when it leaves the scene. UI thread only.
class Effect : public Control {
 public:
  static constexpr int32_t TypeId = kEffectTypeId;

  explicit Effect(const ObjectRef& handle) : Control(handle) {}

  int32_t GetTypeId() const override { return TypeId; }

  // One step at animation time `now`, `dt` seconds after the previous one; false when the
  // effect has finished and is to be removed.
  virtual bool Step(float now, float dt) = 0;
  // Adds this effect to the scene's counters of its kind.
  virtual void CountKind(EffectStats& stats) const = 0;

  void SetOwner(const Object* object);

  std::string name;
  ObjectRef owner{-1, 0};
  bool enabled = true;
};

}  // namespace caldrix
