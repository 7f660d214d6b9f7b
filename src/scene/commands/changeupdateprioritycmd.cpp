/*
 * Reorders the sculpting objects by update priority, with the selected ones moved to one end. The
 * base constructor works out the records, and Do and Undo apply them and request an update resort.
 * The topology variant adds marking the terrain dirty, and its factory drops a command that
 * changes nothing.
 */
#include "scene/commands/changeupdateprioritycmd.h"

#include <algorithm>

#include "objects/object.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

uint32_t GetUpdate(Object& object) { return object.GetUpdatePriority(); }
void SetUpdate(Object& object, uint32_t priority) { object.SetUpdatePriority(priority); }

}  // namespace

ChangeUpdatePriorityCmd::ChangeUpdatePriorityCmd(Scene& scene, int32_t stringId, bool sendToBack)
    : Cmd(stringId, kMergeNone), scene_(scene) {
  ObjectListBatch batch(scene.Objects());
  std::vector<Object*> candidates;
  size_t selected = 0;
  for (Object* object : scene.Objects().UpdateOrder()) {
    if (object->GetUpdateGroup() != kSculptClass) continue;
    candidates.push_back(object);
    if (object->IsSelected()) ++selected;
  }
  // Selecting none or all leaves no order to change, so the records stay empty.
  if (selected == 0 || selected == candidates.size()) return;
  // Equal priorities keep their list order.
  std::stable_sort(candidates.begin(), candidates.end(), [](Object* a, Object* b) {
    return a->GetUpdatePriority() < b->GetUpdatePriority();
  });
  const std::vector<Object*> before = candidates;
  // The partition puts matching objects first and keeps the order within both groups. For A B C
  // with B selected, sendToBack gives B A C, otherwise A C B.
  std::stable_partition(candidates.begin(), candidates.end(),
                        [sendToBack](Object* o) { return o->IsSelected() == sendToBack; });
  records_ = detail::Renumber(candidates, before, kSculptClass, &GetUpdate, &SetUpdate);
}

void ChangeUpdatePriorityCmd::Apply(bool forward) {
  detail::ApplyPriorities(records_, forward, &SetUpdate);
  scene_.RequestUpdateResort();
}

void ChangeUpdatePriorityCmd::Do() {
  NoteDo();
  Apply(true);
}

void ChangeUpdatePriorityCmd::Undo() {
  NoteUndo();
  Apply(false);
}

std::unique_ptr<ChangeTopologyPriorityCmd> ChangeTopologyPriorityCmd::FromCommand(Scene& scene,
                                                                                  bool sendToBack) {
  auto command = std::make_unique<ChangeTopologyPriorityCmd>(
      scene, sendToBack ? kToBackStringId : kToFrontStringId, sendToBack);
  if (command->records().empty()) return nullptr;
  return command;
}

// The new priorities go in before the terrain is marked dirty, so its rebuild follows the new
// order. Without records or a terrain object nothing is marked.
void ChangeTopologyPriorityCmd::Do() {
  ChangeUpdatePriorityCmd::Do();
  if (!records_.empty() && scene_.TerrainObject()) {
    scene_.TerrainObject()->MarkDirty(Object::kDirtyFull);
  }
}

void ChangeTopologyPriorityCmd::Undo() {
  ChangeUpdatePriorityCmd::Undo();
  if (!records_.empty() && scene_.TerrainObject()) {
    scene_.TerrainObject()->MarkDirty(Object::kDirtyFull);
  }
}

}  // namespace caldrix
