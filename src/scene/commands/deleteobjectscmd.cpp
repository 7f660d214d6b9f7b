#include "scene/commands/deleteobjectscmd.h"

#include <unordered_set>

#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

DeleteObjectsCmd::DeleteObjectsCmd(Scene& scene, int32_t stringId)
    : Cmd(stringId, kMergeNone), scene_(scene) {}

DeleteObjectsCmd::DeleteObjectsCmd(Scene& scene, int32_t stringId,
                                   const std::vector<Object*>& objects)
    : DeleteObjectsCmd(scene, stringId) {
  // Each once, in the order given; a set rather than a search of the list per object, which
  // a deletion of many thousands would wait for.
  std::unordered_set<Object*> listed;
  for (Object* object : objects) {
    if (object && listed.insert(object).second) objects_.push_back(object);
  }
}

DeleteObjectsCmd::~DeleteObjectsCmd() {
  if (!inScene_) HandOver(objects_);
}

std::unique_ptr<DeleteObjectsCmd> DeleteObjectsCmd::FromSelection(Scene& scene, int32_t stringId) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  if (selected.empty()) return nullptr;
  std::unique_ptr<DeleteObjectsCmd> command(new DeleteObjectsCmd(scene, stringId, selected));
  detail::AppendAttached(command->objects_);
  return command;
}

void DeleteObjectsCmd::RemoveAll() {
  scene_.RemoveObjects(objects_);
  inScene_ = false;
}

void DeleteObjectsCmd::AddAll() {
  scene_.AddObjects(objects_);
  inScene_ = true;
}

void DeleteObjectsCmd::Do() {
  NoteDo();
  RemoveAll();
}

void DeleteObjectsCmd::Undo() {
  NoteUndo();
  AddAll();
}

}  // namespace caldrix
