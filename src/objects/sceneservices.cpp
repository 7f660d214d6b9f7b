#include "objects/sceneservices.h"

namespace caldrix {

namespace {
SceneServices* installed = nullptr;
}

uint32_t BasicSceneServices::GetTypeFilterEntry(int32_t typeId) const {
  for (uint32_t entry : typeFilter)
    if (static_cast<int32_t>(entry & 0xFFFF) == typeId) return entry;
  return 0;
}

SceneServices& GetSceneServices() {
  if (installed) return *installed;
  static BasicSceneServices standIn;
  return standIn;
}

void SetSceneServices(SceneServices* services) { installed = services; }

}  // namespace caldrix
