#pragma once

#include "scene/walkthrough.h"

namespace caldrix {

// The walkthrough's effects in the running program: the ambient sound and water sounds from
// the sound system and the effect library, and the mute of the sound effects.
class AppEffectHost : public EffectHost {
 public:
  // A butterfly through the object table, initialised and named "butterfly".
  Control* CreateButterfly() override;
  Control* CreateSoundEffect(const std::string& path, int32_t volume) override;
  Control* CreateEffect(std::string_view name, const Point3& position,
                        const ObjectRef& owner) override;
  std::string EffectName(Control& effect) override;
  Point3 SoundPosition(Control& effect) override;
  void PauseSceneSounds() override;
  void ResumeSceneSounds() override;
};

class Scene;
class View;
// Gives the design its birds (looking out for the walker at the eye of `view`), the ponds
// their fish and the walkthrough its fish food.
void AttachWildlife(Scene& scene, const View& view);

// Puts the sound system's listener at the eye of the view's camera (the walkthrough's, each
// frame), facing where it looks.
void FollowCameraWithListener(const View& view);

// Attaches the sound system to the start-up and shut-down steps: made and muted at start,
// unmuted and closed at the end, with the application's sound cache behind it.
struct SubsystemHooks;
void AttachSound(SubsystemHooks& hooks);

}  // namespace caldrix
