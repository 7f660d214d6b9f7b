#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class Control;
class Scene;
class Settings;

// What the walkthrough asks of the effects, sound and wildlife subsystems and of the frame.
// Every operation has a neutral default (no effect is made), so the mode switches work
// without them. Effects made here are live controls of the object table.
class EffectHost {
 public:
  virtual ~EffectHost() = default;
  // A new butterfly, initialised; null when none can be made.
  virtual Control* CreateButterfly() { return nullptr; }
  // A sound effect playing `path` at `volume` for the sound's own length, attached to the
  // scene; null when none can be made.
  virtual Control* CreateSoundEffect(const std::string& /*path*/, int32_t /*volume*/) {
    return nullptr;
  }
  // The effect library's effect `name` at `position` (direction values 0, 1) for `owner`.
  virtual Control* CreateEffect(std::string_view /*name*/, const Point3& /*position*/,
                                const ObjectRef& /*owner*/) {
    return nullptr;
  }
  // The name an effect was given ("butterfly", ...) and where a sound effect plays.
  virtual std::string EffectName(Control& /*effect*/) { return {}; }
  virtual Point3 SoundPosition(Control& /*effect*/) { return {}; }
  // The sound system's pause and resume of the scene's sound effects.
  virtual void PauseSceneSounds() {}
  virtual void ResumeSceneSounds() {}
  // One frame on: frame number + 1, animation time + the last frame step.
  virtual void AdvanceFrame() {}
};

// The real-time walkthrough mode of the scene and the scene's effects: butterflies for the
// walk, the ambient sound, one water sound per group of nearby water features. The effect
// list is the scene's (Scene::effects); effects are deleted through the object table's
// deferred deletion with their handles dead at once. UI thread only.
class Walkthrough {
 public:
  // One water sound serves every water feature within this distance (inches).
  static constexpr float kWaterSoundReach = 240.0f;

  // `host` may be null. The walkthrough registers itself with `scene` (its water sounds are
  // asked for there) until it is destroyed.
  Walkthrough(Scene& scene, Settings& settings, EffectHost* host = nullptr);
  ~Walkthrough();
  Walkthrough(const Walkthrough&) = delete;
  Walkthrough& operator=(const Walkthrough&) = delete;

  void StartWalkthrough(bool creatingMovie);
  void StopWalkthrough();
  // Replaces the ambient sound by the one the settings name (none at volume 0).
  void StartAmbientSound();
  // A water sound at `position` for `owner`, unless one plays within reach already (then
  // {-1, 0}).
  ObjectRef AddWaterSoundEffect(const Point3& position, const ObjectRef& owner);
  // Deletes `effect` when it is in the scene's effect list (the water sounds stay listed).
  void RemoveEffect(Control* effect);
  // RemoveEffect for every entry that still names an effect; empties the list.
  void RemoveEffects(std::vector<ObjectRef>& effects);

  bool creatingMovie() const { return creatingMovie_; }
  const std::vector<ObjectRef>& waterSounds() const { return waterSounds_; }
  const ObjectRef& ambientSound() const { return ambientSound_; }

 private:
  void DeleteAmbientSound();
  // Deferred deletion of a live effect and its handle out of the scene's effect list.
  void DeleteEffect(Control* effect);

  Scene& scene_;
  Settings& settings_;
  EffectHost defaultHost_;
  EffectHost* host_;
  std::vector<ObjectRef> waterSounds_;
  ObjectRef ambientSound_{-1, 0};
  bool creatingMovie_ = false;
};

}  // namespace caldrix
