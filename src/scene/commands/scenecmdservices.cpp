/*
 * Keeps the design's change state for the undo protocol. The modified flag always sits in the
 * scene; the change time and backup flag sit in the design document, or here without one.
 */
#include "scene/commands/scenecmdservices.h"

#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

bool SceneCmdServices::IsModified() const { return scene_.modified; }

void SceneCmdServices::NoteChange() {
  scene_.modified = true;
  const float now = scene_.Host().FrameClock();
  if (design_) {
    design_->changedSinceBackup = true;
    design_->modifiedTime = now;
  } else {
    changedSinceBackup_ = true;
    modifiedTime_ = now;
  }
}

float SceneCmdServices::modifiedTime() const {
  return design_ ? design_->modifiedTime : modifiedTime_;
}

bool SceneCmdServices::changedSinceBackup() const {
  return design_ ? design_->changedSinceBackup : changedSinceBackup_;
}

// Touches the scene's flag alone, so the time and backup flag that NoteChange wrote stay.
void SceneCmdServices::SetModified(bool modified) { scene_.modified = modified; }

void SceneCmdServices::InvalidatePlanShadows() {
  // Rebuilt a second later, so that a run of quick edits rebuilds them once.
  scene_.planShadowRefresh = true;
  // A later call overwrites the deadline: calls at 10.0 and 10.5 leave 11.5.
  scene_.planShadowRefreshTime = scene_.Host().FrameClock() + 1.0f;
}

void SceneCmdServices::RequestRedraw() { scene_.RequestRedraw(); }

}  // namespace caldrix
