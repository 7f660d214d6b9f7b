/*
 * Copies the flight's outline once before the reset and once after it, so that Do and Undo differ
 * only in which copy Install puts back.
 */
#include "hardscape/resetprofilecmd.h"

#include "hardscape/pathstairs.h"
#include "objects/objecttable.h"
#include "outline/shape.h"

namespace caldrix {

ResetProfileCmd::ResetProfileCmd(PathStairs& stairs)
    : Cmd(kNameText, kMergeNone),
      stairs_(stairs.handle),
      before_(std::make_unique<Shape>(1)),
      after_(std::make_unique<Shape>(1)) {
  before_->CopyFrom(stairs.OutlineShape, 1);
  stairs.ResetOutline();
  after_->CopyFrom(stairs.OutlineShape, 1);
}

ResetProfileCmd::~ResetProfileCmd() = default;

void ResetProfileCmd::Install(const Shape& outline) {
  const ObjectTable* table = GetObjectTable();
  // The flight is looked up by handle each time, because it may be gone by then; in that case
  // nothing is changed.
  auto* stairs = table ? dynamic_cast<PathStairs*>(table->ResolveObject(stairs_)) : nullptr;
  if (!stairs) return;
  stairs->OutlineShape.CopyFrom(outline, 1);
  stairs->MarkDirty(Object::kDirtyFull);
}

void ResetProfileCmd::Do() {
  NoteDo();
  Install(*after_);
}

void ResetProfileCmd::Undo() {
  Install(*before_);
  NoteUndo();
}

}  // namespace caldrix
