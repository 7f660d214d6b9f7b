#include "objects/sceneservices.h"

#include "objects/control.h"
#include "objects/effect.h"

namespace caldrix {

namespace {
SceneServices* installedScene = nullptr;
}

uint32_t BasicSceneServices::GetTypeFilterEntry(int32_t typeId) const {
  for (uint32_t entry : typeFilter)
    if (static_cast<int32_t>(entry & 0xFFFF) == typeId) return entry;
  return 0;
}

std::vector<ObjectRef> BasicSceneServices::GetEffectHandles() const {
  std::vector<ObjectRef> handles;
  for (const auto& [effect, owner] : effects) handles.push_back(effect);
  return handles;
}

ObjectRef BasicSceneServices::GetEffectOwner(const Control& effect) const {
  // Effects made by the effect library carry their owner; the list answers for the others.
  if (const auto* own = dynamic_cast<const Effect*>(&effect)) return own->owner;
  for (const auto& [handle, owner] : effects)
    if (handle == effect.handle) return owner;
  return {};
}

void BasicSceneServices::AddEffect(const Control& effect) {
  effects.emplace_back(effect.handle, GetEffectOwner(effect));
}

SceneServices& GetSceneServices() {
  if (installedScene) return *installedScene;
  static BasicSceneServices standIn;
  return standIn;
}

void SetSceneServices(SceneServices* services) { installedScene = services; }

}  // namespace caldrix
