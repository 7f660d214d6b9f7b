/*
 * Turns the scene's requests into commands and runs them through the undo list. Selection steps
 * and deletions need a scene and are dropped without one; deletions are also dropped when their
 * list is empty.
 */
#include "scene/commands/commandscenehost.h"

#include <memory>
#include <utility>

#include "objects/undolist.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/commands/deletesubobjectscmd.h"
#include "scene/commands/selectcmd.h"
#include "scene/scene.h"

namespace caldrix {

void CommandSceneHost::ExecuteSelectionStep(const SelectionStep& step) {
  if (scene) undo_.Execute(std::make_unique<SelectCmd>(*scene, step));
}

void CommandSceneHost::ExecuteSubSelectionStep(const SubSelectionStep& step) {
  if (scene) undo_.Execute(std::make_unique<SubSelectCmd>(*scene, step));
}

void CommandSceneHost::ExecuteDeleteObjects(const std::vector<Object*>& objects) {
  if (!scene || objects.empty()) return;
  undo_.Execute(
      std::make_unique<DeleteObjectsCmd>(*scene, DeleteObjectsCmd::kDeleteStringId, objects));
}

void CommandSceneHost::ExecuteDeleteSubObjects(const std::vector<SubObjectEntry>& entries) {
  if (!scene || entries.empty()) return;
  // Tested before the command is built: one locked point refuses the entire deletion, and nothing
  // enters the undo list.
  if (DeleteSubObjectsCmd::HasLockedPoint(entries)) {
    GetCommandEnv().ShowInformation(DeleteSubObjectsCmd::kLockedPointsStringId);
    return;
  }
  undo_.Execute(std::make_unique<DeleteSubObjectsCmd>(*scene, entries));
}

// Unlike the requests above, this needs no scene; the command is moved on to the undo list.
void CommandSceneHost::ExecuteCommand(std::unique_ptr<Cmd> command) {
  undo_.Execute(std::move(command));
}

void CommandSceneHost::ClearUndoList() { undo_.Clear(); }

}  // namespace caldrix
