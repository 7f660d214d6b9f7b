#pragma once

#include <memory>
#include <vector>

#include "scene/scenehost.h"

namespace caldrix {

class UndoList;

// The scene host that files the scene's own changes in the undo list: selection steps become
// SelectCmd and SubSelectCmd, the Delete command's objects a DeleteObjectsCmd and its points a
// DeleteSubObjectsCmd, and the edit commands' own commands are executed there. The
// application's host derives from it for the rest.
class CommandSceneHost : public SceneHost {
 public:
  // `undo` (not owned) must outlive the host.
  explicit CommandSceneHost(UndoList& undo) : undo_(undo) {}

  void ExecuteSelectionStep(const SelectionStep& step) override;
  void ExecuteSubSelectionStep(const SubSelectionStep& step) override;
  void ExecuteDeleteObjects(const std::vector<Object*>& objects) override;
  void ExecuteDeleteSubObjects(const std::vector<SubObjectEntry>& entries) override;
  void ExecuteCommand(std::unique_ptr<Cmd> command) override;
  void ClearUndoList() override;

  UndoList& undoList() { return undo_; }

 private:
  UndoList& undo_;
};

}  // namespace caldrix
