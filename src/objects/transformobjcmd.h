#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/cmd.h"
#include "objects/transformobj.h"

namespace caldrix {

// Moves, turns or scales objects by transform records (the arrange commands, the move tool).
// Do applies every record, Undo reverts them newest first; both start again from each
// record's saved start transform, so repeated undo and redo leave no drift. Owns the records;
// the objects they name stay alive through the undo list's order.
class TransformObjCmd : public Cmd {
 public:
  TransformObjCmd(int32_t stringId, std::vector<std::unique_ptr<TransformObj>> records,
                  int32_t mergeKind = kMergeNone);

  void Do() override;
  void Undo() override;
  // Only two keyboard nudges (kMergeNudge) of the same objects, record by record the same
  // target, merge: the older one takes the newer one's offsets.
  bool Merge(Cmd& newer) override;

  const std::vector<std::unique_ptr<TransformObj>>& records() const { return records_; }

 private:
  std::vector<std::unique_ptr<TransformObj>> records_;
};

}  // namespace caldrix
