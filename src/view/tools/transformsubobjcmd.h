#pragma once

#include <cstdint>

#include "objects/cmd.h"
#include "view/tools/subobjectundo.h"

namespace caldrix {

// The undoable step of a point-editing transform (a drag, typed values, a nudge): Do writes
// every record's `after` state, Undo its `before` state, in record order. Named by the tool's
// command text; never merges. Owns the records.
class TransformSubObjCmd : public Cmd {
 public:
  TransformSubObjCmd(int32_t stringId, SubObjectUndoList records);

  void Do() override;
  void Undo() override;

  const SubObjectUndoList& records() const { return records_; }

 private:
  SubObjectUndoList records_;
};

}  // namespace caldrix
