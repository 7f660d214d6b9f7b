/*
 * Prepares both outline states at construction, one as found and one with the slot changed; Do and
 * Undo write back one or the other.
 */
#include "scene/commands/setshapedatacmd.h"

#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

SetShapeDataCmd::SetShapeDataCmd(Object* object, int32_t dataSlot, float value, int32_t stringId)
    : Cmd(stringId, kMergeNone), object_(object) {
  if (!object_) return;
  before_ = OutlineSnapshot(*object_);
  after_ = OutlineSnapshot(*object_);
  // Without an outline both snapshots stay empty and restore nothing.
  if (Shape* edited = after_.shape()) edited->SetPointData(dataSlot, value, true);
}

void SetShapeDataCmd::Do() {
  NoteDo();
  if (object_) after_.Restore(*object_);
}

void SetShapeDataCmd::Undo() {
  NoteUndo();
  if (object_) before_.Restore(*object_);
}

}  // namespace caldrix
