#include "scene/commands/scenecmdservices.h"

#include "scene/scene.h"

namespace caldrix {

bool SceneCmdServices::IsModified() const { return scene_.modified; }

void SceneCmdServices::NoteChange() {
  scene_.modified = true;
  changedSinceBackup = true;
  modifiedTime_ = scene_.Host().FrameClock();
}

void SceneCmdServices::ClearModified() { scene_.modified = false; }

void SceneCmdServices::InvalidatePlanShadows() {
  // Rebuilt a second later, so that a run of quick edits rebuilds them once.
  scene_.planShadowRefresh = true;
  scene_.planShadowRefreshTime = scene_.Host().FrameClock() + 1.0f;
}

void SceneCmdServices::RequestRedraw() { scene_.RequestRedraw(); }

}  // namespace caldrix
