/*
 * Steps the point's value once, in the constructor, between two outline snapshots; doing and
 * undoing then only restore the later or the earlier snapshot, so repeating them can never step
 * the value a second time.
 */
#include "scene/commands/togglesubobjectdatacmd.h"

namespace caldrix {

ToggleSubObjectDataCmd::ToggleSubObjectDataCmd(const SubObjectEntry& target, int32_t dataSlot,
                                               int32_t stringId)
    : Cmd(stringId, kMergeNone), target_(target) {
  if (!target_.object || !target_.object->GetShape()) return;
  before_ = OutlineSnapshot(*target_.object);
  target_.object->StepSubObjectData(target_.id, dataSlot);
  after_ = OutlineSnapshot(*target_.object);
}

void ToggleSubObjectDataCmd::Do() {
  NoteDo();
  if (target_.object) after_.Restore(*target_.object);
}

void ToggleSubObjectDataCmd::Undo() {
  NoteUndo();
  if (target_.object) before_.Restore(*target_.object);
}

}  // namespace caldrix
