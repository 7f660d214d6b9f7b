/*
 * Runs, reverses and merges a set of transform records as one undo step; UndoList performs the
 * command first and only then offers it to the one below through Merge.
 */
#include "objects/transformobjcmd.h"

#include <utility>

namespace caldrix {

TransformObjCmd::TransformObjCmd(int32_t stringId,
                                 std::vector<std::unique_ptr<TransformObj>> records,
                                 int32_t mergeKind)
    : Cmd(stringId, mergeKind), records_(std::move(records)) {}

void TransformObjCmd::Do() {
  NoteDo();
  for (const std::unique_ptr<TransformObj>& record : records_) record->Apply();
}

void TransformObjCmd::Undo() {
  NoteUndo();
  // With two records on one object, the later is reverted first, so the object ends at the earlier
  // one's start.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) (*it)->Revert();
}

bool TransformObjCmd::Merge(Cmd& newer) {
  auto* other = dynamic_cast<TransformObjCmd*>(&newer);
  if (!other || mergeKind() != kMergeNudge || other->mergeKind() != kMergeNudge) return false;
  if (other->records_.size() != records_.size()) return false;
  // Every pair is checked before the second loop changes one, so a refusal leaves both commands
  // whole.
  for (size_t i = 0; i < records_.size(); ++i) {
    auto* mine = dynamic_cast<TranslateObj*>(records_[i].get());
    auto* theirs = dynamic_cast<TranslateObj*>(other->records_[i].get());
    if (!mine || !theirs || !mine->CanMerge(*theirs)) return false;
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    static_cast<TranslateObj&>(*records_[i]).Merge(static_cast<TranslateObj&>(*other->records_[i]));
  }
  return true;
}

}  // namespace caldrix
