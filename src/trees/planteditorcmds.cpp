/*
 * Turns foliage list edits into commands whose Do changes a PlantEditor and whose Undo puts the
 * list back. Deleting and pasting copy the old entry while the command is built, so it must be
 * built before the list changes; adding and moving keep no copy and work from CurFoliage at the
 * time they run. done_ follows which of the two ran last, and the commands hold their designers by
 * reference or pointer without owning them.
 */
#include "trees/planteditorcmds.h"

#include "trees/planteditor.h"

namespace caldrix {

AddFoliageInfoCmd::AddFoliageInfoCmd(PlantEditor& editor)
    : Cmd(kStringId, kMergeNone), editor_(editor) {}

void AddFoliageInfoCmd::Do() {
  NoteDo();
  FoliageInfo entry;
  entry.InitFromStyle(editor_);
  editor_.InsertFoliage(entry, editor_.CurFoliage + 1);
  done_ = true;
}

void AddFoliageInfoCmd::Undo() {
  NoteUndo();
  editor_.DeleteFoliage(editor_.CurFoliage);
  done_ = false;
}

DeleteFoliageCmd::DeleteFoliageCmd(PlantEditor& editor)
    : Cmd(kStringId, kMergeNone),
      editor_(editor),
      kept_(editor.CurrentEntry()),
      index_(editor.CurFoliage) {}

void DeleteFoliageCmd::Do() {
  NoteDo();
  editor_.DeleteFoliage(index_);
  done_ = true;
}

void DeleteFoliageCmd::Undo() {
  NoteUndo();
  // A negative index means no entry was current when the command was built, so there is nothing to
  // put back.
  if (index_ >= 0) editor_.InsertFoliage(kept_, index_);
  done_ = false;
}

PasteFoliageCmd::PasteFoliageCmd(const std::vector<Object*>& selection, const FoliageInfo& pasted)
    : Cmd(kStringId, kMergeNone), pasted_(pasted) {
  for (Object* object : selection) {
    auto* editor = dynamic_cast<PlantEditor*>(object);
    if (!editor) continue;
    // editors_ and kept_ grow together, so one index finds a designer and its old entry in Undo.
    editors_.push_back(editor);
    kept_.push_back(editor->CurrentEntry());
  }
}

void PasteFoliageCmd::Do() {
  NoteDo();
  for (PlantEditor* editor : editors_) editor->ReplaceFoliage(pasted_, editor->CurFoliage);
  done_ = true;
}

void PasteFoliageCmd::Undo() {
  NoteUndo();
  for (size_t i = 0; i < editors_.size(); ++i)
    editors_[i]->ReplaceFoliage(kept_[i], editors_[i]->CurFoliage);
  done_ = false;
}

MoveFoliageCmd::MoveFoliageCmd(int32_t stringId, PlantEditor& editor, bool up)
    : Cmd(stringId, kMergeNone), editor_(editor), up_(up) {}

bool MoveFoliageCmd::Step(bool up) {
  const int32_t current = editor_.CurFoliage;
  // Moving up from 2 swaps entries 2 and 1 and makes 1 current; Undo then steps down from 1 and
  // restores both.
  const int32_t other = up ? current - 1 : current + 1;
  if (current < 0 || other < 0 || current >= editor_.FoliageCount() ||
      other >= editor_.FoliageCount())
    return false;
  editor_.SwapFoliage(current, other);
  editor_.CurFoliage = other;
  return true;
}

void MoveFoliageCmd::Do() {
  NoteDo();
  moved_ = Step(up_);
  done_ = true;
}

void MoveFoliageCmd::Undo() {
  NoteUndo();
  // A move that found no neighbour changed nothing, so there is nothing to step back.
  if (moved_) Step(!up_);
  done_ = false;
}

MoveFoliageUpCmd::MoveFoliageUpCmd(PlantEditor& editor) : MoveFoliageCmd(kStringId, editor, true) {}

MoveFoliageDownCmd::MoveFoliageDownCmd(PlantEditor& editor)
    : MoveFoliageCmd(kStringId, editor, false) {}

}  // namespace caldrix
