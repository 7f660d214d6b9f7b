#pragma once

#include "objects/cmd.h"

namespace caldrix {

class DesignFile;
class Scene;

// The undo protocol's view of the open design: the scene's modified flag, the design
// document's time of the last change and changed-since-backup flag (read by the automatic
// backup), the plan-shadow refresh and redraws. Install it with SetCmdServices while the
// scene is open. UI thread only.
class SceneCmdServices : public CmdServices {
 public:
  // `scene` and `design` (not owned) must outlive this object; without a design document
  // (tools, tests) the change time and backup flag are kept here.
  explicit SceneCmdServices(Scene& scene, DesignFile* design = nullptr)
      : scene_(scene), design_(design) {}

  bool IsModified() const override;
  void NoteChange() override;
  void SetModified(bool modified) override;
  void InvalidatePlanShadows() override;
  void RequestRedraw() override;

  // Application clock of the last change (seconds since start).
  float modifiedTime() const;
  // Set by every change; the automatic backup clears it after writing its copy.
  bool changedSinceBackup() const;

 private:
  Scene& scene_;
  DesignFile* design_;
  float modifiedTime_ = 0.0f;
  bool changedSinceBackup_ = false;
};

}  // namespace caldrix
