/*
 * Fills the animation slot of the app's resource loaders and hands clips their clock, step and
 * cache lookup as callbacks. These ask GetApp() when called, so they give zero or null without an
 * app. The library's creation and release are chained after the hooks already set.
 */
#include "app/animloader.h"

#include <memory>

#include "animation/anim.h"
#include "animation/animservices.h"
#include "animation/animsetlibrary.h"
#include "app/app.h"
#include "app/resourceloader.h"
#include "app/subsystemhooks.h"

namespace caldrix {

void InstallAnimLoader(App& app) {
  ResourceLoader loader;
  loader.load = [](const std::string& key, uint32_t) -> Resource* {
    auto* clip = new Anim(key);
    clip->Load();
    return clip;
  };
  app.SetResourceLoader(ResourceKind::kAnimation, std::move(loader));
  AnimServices services;
  services.clock = [] {
    App* current = GetApp();
    return current ? current->animationClock() : 0.0f;
  };
  services.step = [] {
    App* current = GetApp();
    return current ? current->animationStep() : 0.0f;
  };
  services.getAnim = [](std::string_view path) -> Anim* {
    App* current = GetApp();
    return current ? dynamic_cast<Anim*>(current->GetAnim(path)) : nullptr;
  };
  SetAnimServices(std::move(services));
}

void AttachAnimSetLibrary(SubsystemHooks& hooks) {
  // Both hooks share this holder, and it can be copied with them, which a captured unique_ptr
  // could not.
  auto library = std::make_shared<std::unique_ptr<AnimSetLibrary>>();
  hooks.createResourceCompanions = [library, before = hooks.createResourceCompanions] {
    if (before) before();
    *library = std::make_unique<AnimSetLibrary>();
    SetAnimSetLibrary(library->get());
  };
  hooks.releaseSubsystems = [library, before = hooks.releaseSubsystems] {
    if (before) before();
    // Cleared before the reset, so the registered pointer never outlives the library.
    SetAnimSetLibrary(nullptr);
    library->reset();
    SetAnimServices({});
  };
}

}  // namespace caldrix
