#include "objects/transformobjcmd.h"

#include <utility>

namespace caldrix {

TransformObjCmd::TransformObjCmd(int32_t stringId,
                                 std::vector<std::unique_ptr<TransformObj>> records)
    : Cmd(stringId, kMergeNone), records_(std::move(records)) {}

void TransformObjCmd::Do() {
  NoteDo();
  for (const std::unique_ptr<TransformObj>& record : records_) record->Apply();
}

void TransformObjCmd::Undo() {
  NoteUndo();
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) (*it)->Revert();
}

}  // namespace caldrix
