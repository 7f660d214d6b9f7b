#pragma once

#include "objects/cmd.h"

namespace caldrix {

class Scene;

// The undo protocol's view of the open design, kept on the Scene: its modified flag, the
// time of the last change, the changed-since-backup flag read by the automatic backup, the
// plan-shadow refresh and redraws. Install it with SetCmdServices while the scene is open.
// UI thread only.
class SceneCmdServices : public CmdServices {
 public:
  // `scene` (not owned) must outlive this object.
  explicit SceneCmdServices(Scene& scene) : scene_(scene) {}

  bool IsModified() const override;
  void NoteChange() override;
  void ClearModified() override;
  void InvalidatePlanShadows() override;
  void RequestRedraw() override;

  // Application clock of the last change (seconds since start).
  float modifiedTime() const { return modifiedTime_; }
  // Set by every change; the automatic backup clears it after writing its copy.
  bool changedSinceBackup = false;

 private:
  Scene& scene_;
  float modifiedTime_ = 0.0f;
};

}  // namespace caldrix
