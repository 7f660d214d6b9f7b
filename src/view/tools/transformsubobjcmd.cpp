/*
 * Puts the point states of an edit back: Do restores each record with false and Undo with true,
 * once NoteDo or NoteUndo has run.
 */
#include "view/tools/transformsubobjcmd.h"

#include <utility>

namespace caldrix {

TransformSubObjCmd::TransformSubObjCmd(int32_t stringId, SubObjectUndoList records)
    : Cmd(stringId, kMergeNone), records_(std::move(records)) {}

void TransformSubObjCmd::Do() {
  NoteDo();
  for (const std::unique_ptr<SubObjectUndo>& record : records_) record->Restore(false);
}

void TransformSubObjCmd::Undo() {
  NoteUndo();
  for (const std::unique_ptr<SubObjectUndo>& record : records_) record->Restore(true);
}

}  // namespace caldrix
