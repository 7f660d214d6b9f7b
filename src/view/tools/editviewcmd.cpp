/*
 * Keeps a key's values from before and after an edit and writes one set back by index for Do or
 * Undo.
 */
#include "view/tools/editviewcmd.h"

#include "objects/object.h"
#include "view/keyviewowner.h"

namespace caldrix {

EditViewCmd::EditViewCmd(Object& object, int32_t keyIndex, const CurvePoint& before,
                         const CurvePoint& after, int32_t changeId)
    : Cmd(kNameText, kMergeViewEdit),
      object_(&object),
      keyIndex_(keyIndex),
      before_(before),
      after_(after),
      changeId_(changeId) {}

void EditViewCmd::Do() {
  NoteDo();
  WriteKey(after_);
}

void EditViewCmd::Undo() {
  NoteUndo();
  WriteKey(before_);
}

bool EditViewCmd::Merge(Cmd& newer) {
  auto* other = dynamic_cast<EditViewCmd*>(&newer);
  if (!other || mergeKind() != kMergeViewEdit || other->mergeKind() != kMergeViewEdit)
    return false;
  if (other->object_ != object_ || other->keyIndex_ != keyIndex_ ||
      other->changeId_ != changeId_ || other->before_.id != before_.id)
    return false;
  // before_ stays as it is: after A to B merges with B to C, one Undo leads from C to A.
  after_ = other->after_;
  return true;
}

void EditViewCmd::WriteKey(const CurvePoint& key) {
  // An object that is not a KeyViewOwner is passed over without an error.
  if (auto* owner = dynamic_cast<KeyViewOwner*>(object_))
    owner->WriteKeyView(keyIndex_, key, KeyViewOwner::kViewEdited);
}

}  // namespace caldrix
