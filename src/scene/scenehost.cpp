#include "scene/scenehost.h"

#include "objects/cmd.h"
#include "objects/objecttable.h"
#include "scene/scene.h"

namespace caldrix {

void SceneHost::ExecuteSelectionStep(const SelectionStep& step) {
  if (scene) scene->ApplySelectionStep(step, true);
}

void SceneHost::ExecuteSubSelectionStep(const SubSelectionStep& step) {
  if (scene) scene->ApplySubSelectionStep(step, true);
}

void SceneHost::ExecuteDeleteObjects(const std::vector<Object*>& objects) {
  if (!scene) return;
  scene->RemoveObjects(objects);
  // Without an undo list nothing keeps the objects: they go at the next frame.
  if (ObjectTable* table = GetObjectTable()) {
    for (Object* object : objects) table->QueueDelete(object);
  }
}

void SceneHost::ExecuteCommand(std::unique_ptr<Cmd> command) {
  if (command) command->Do();
}

}  // namespace caldrix
