/*
 * Makes and queries the walkthrough's effects and connects wildlife and sound to the program.
 * AttachSound only stores two hooks: the sound system is made when startSound runs and destroyed
 * when stopSound runs. In between, the mute, resume and listener functions reach it through
 * SoundSystem::Current() and do nothing when that is null. Callbacks that need the application
 * look it up when they run instead of keeping a pointer, and use a null or zero result when there
 * is none.
 */
#include "app/appeffecthost.h"

#include <memory>

#include "animation/birdflock.h"
#include "animation/butterfly.h"
#include "animation/fishfood.h"
#include "animation/pondfish.h"
#include "app/app.h"
#include "app/resourceloader.h"
#include "app/subsystemhooks.h"
#include "environment/effectlib.h"
#include "objects/objecttable.h"
#include "scene/scene.h"
#include "scene/sound.h"
#include "scene/soundeffect.h"
#include "scene/soundsystem.h"
#include "view/tools/tervalotool.h"
#include "view/view.h"

namespace caldrix {

Control* AppEffectHost::CreateButterfly() {
  App* app = GetApp();
  // Without an application, or when the object made is not a Butterfly, the result is null and
  // nothing is initialised.
  auto* butterfly = app ? dynamic_cast<Butterfly*>(app->CreateObject(Butterfly::TypeId)) : nullptr;
  if (!butterfly) return nullptr;
  butterfly->Init();
  butterfly->name = "butterfly";
  return butterfly;
}

Control* AppEffectHost::CreateSoundEffect(const std::string& path, int32_t volume) {
  SoundEffect* sound = NewObjectOf<SoundEffect>();
  if (sound) sound->SetSound(path, volume, 0.0f);
  return sound;
}

Control* AppEffectHost::CreateEffect(std::string_view name, const Point3& position,
                                     const ObjectRef& owner) {
  ObjectTable* table = GetObjectTable();
  // An owner that can't be resolved does not stop the effect: it is made with a null object.
  Object* object = table ? table->ResolveObject(owner) : nullptr;
  return EffectLib::CreateEffect(name, position, {0.0f, 1.0f, 0.0f}, object);
}

std::string AppEffectHost::EffectName(Control& effect) {
  const auto* own = dynamic_cast<const Effect*>(&effect);
  return own ? own->name : std::string();
}

Point3 AppEffectHost::SoundPosition(Control& effect) {
  const auto* sound = dynamic_cast<const SoundEffect*>(&effect);
  // An effect of another type answers with the origin, which a caller can't tell from a sound that
  // really is there.
  return sound ? sound->position : Point3{};
}

void AppEffectHost::PauseSceneSounds() {
  if (SoundSystem* system = SoundSystem::Current()) system->MuteAll();
}

void AppEffectHost::ResumeSceneSounds() {
  if (SoundSystem* system = SoundSystem::Current()) system->UnmuteAll();
}

void AttachWildlife(Scene& scene, const View& view) {
  auto flock = std::make_unique<BirdFlock>(scene);
  // The flock keeps a reference to the view and reads the camera at each call, so the view must
  // outlive the flock's use of it.
  flock->eye = [&view] {
    // Row vectors: the inverse view's fourth row is the eye.
    const Matrix& m = view.camera().inverseView;
    return Point3{m.m[3][0], m.m[3][1], m.m[3][2]};
  };
  scene.flock = std::move(flock);
  SetPondFishMaker(&MakePondFish);
  TervaloTool::SetFoodThrow([](const Point3& eye, const Point3& direction) {
    // A little upward, so that the pellet flies an arc and lands a few yards ahead.
    Point3 toss = direction + Point3{0.0f, 0.35f, 0.0f};
    // For a level direction (0, 0, 1) the sum has length about 1.06, so the toss becomes (0, 0.33,
    // 0.94), some 19 degrees upward. The starting point below uses the direction without this
    // lift.
    toss.Normalize();
    App* app = GetApp();
    ThrowFishFood(eye + 6.0f * direction, toss, app ? app->FrameClock() : 0.0f);
  });
}

void FollowCameraWithListener(const View& view) {
  SoundSystem* system = SoundSystem::Current();
  if (!system || !system->HasDevice()) return;
  // Row vectors: the inverse view's third row is the eye's forward axis, its fourth the eye.
  const Matrix& m = view.camera().inverseView;
  Point3 forward{m.m[2][0], m.m[2][1], m.m[2][2]};
  forward.Normalize();
  system->SetListener({m.m[3][0], m.m[3][1], m.m[3][2]}, forward);
}

void AttachSound(SubsystemHooks& hooks) {
  // Both hooks share this one slot, which startSound fills and stopSound empties. The shared_ptr
  // keeps the closures copyable, which a captured unique_ptr would not.
  auto held = std::make_shared<std::unique_ptr<SoundSystem>>();
  hooks.startSound = [held] {
    *held = std::make_unique<SoundSystem>();
    SoundSystem& system = **held;
    SoundSystem::Install(&system);
    if (App* app = GetApp()) {
      ResourceLoader loader;
      loader.load = [](const std::string& key, uint32_t is3D) -> Resource* {
        auto* sound = new Sound(key, is3D != 0);
        sound->Load();
        return sound;
      };
      app->SetResourceLoader(ResourceKind::kSound, std::move(loader));
    }
    system.SetSoundSource([](std::string_view path, bool is3D) -> Sound* {
      App* app = GetApp();
      return app ? dynamic_cast<Sound*>(app->GetSound(path, is3D ? 1u : 0u)) : nullptr;
    });
    system.SetClock([] {
      App* app = GetApp();
      return app ? app->FrameClock() : 0.0f;
    });
    system.SetEffectList([]() -> std::vector<ObjectRef>* {
      App* app = GetApp();
      // The list belongs to the running session's scene, so outside a session there is none to
      // hand out.
      return app && app->session().IsRunning() ? &app->session().scene().effects : nullptr;
    });
    system.Init();
    system.MuteAll();
  };
  hooks.stopSound = [held] {
    // A stop without a start, or a second stop, finds the slot empty and does nothing.
    if (!*held) return;
    (*held)->UnmuteAll();
    // The system is uninstalled before it is released, so that Current() does not hand out one
    // that is being torn down.
    SoundSystem::Install(nullptr);
    (*held)->Release();
    held->reset();
  };
}

}  // namespace caldrix
