/*
 * Carries out each edit of the style list in Do and takes it back in Undo. The list edits act on
 * whatever style is current when they run, so they count on commands being undone in the reverse
 * order of doing. The paste commands copy the old values in their constructors, before anything
 * changes, into vectors that run side by side with the designers. LoadHDTreeCmd swaps whole
 * objects in the scene instead, and its done_ tells the destructor which set it still owns.
 */
#include "trees/seededitorcmds.h"

#include <algorithm>
#include <utility>

#include "scene/scene.h"
#include "trees/seededitor.h"

namespace caldrix {

AddHDTreeStyleCmd::AddHDTreeStyleCmd(SeedEditor& editor)
    : Cmd(kStringId, kMergeNone), editor_(editor) {}

void AddHDTreeStyleCmd::Do() {
  NoteDo();
  editor_.InsertStyle(HDTreeStyle(), editor_.CurStyle + 1);
  done_ = true;
}

void AddHDTreeStyleCmd::Undo() {
  NoteUndo();
  // Relies on InsertStyle having made the new style current: added after style 2 it is style 3,
  // and CurStyle must be 3 here.
  editor_.DeleteStyle(editor_.CurStyle);
  done_ = false;
}

DeleteHDTreeStyleCmd::DeleteHDTreeStyleCmd(SeedEditor& editor, const HDTreeStyle& style,
                                           int32_t index)
    : Cmd(kStringId, kMergeNone), editor_(editor), style_(style), index_(index) {}

void DeleteHDTreeStyleCmd::Do() {
  NoteDo();
  // Undo inserts at index_, so the index given to the constructor has to be the CurStyle deleted
  // here, or the copy returns to another place.
  editor_.DeleteStyle(editor_.CurStyle);
  done_ = true;
}

void DeleteHDTreeStyleCmd::Undo() {
  NoteUndo();
  editor_.InsertStyle(style_, index_);
  done_ = false;
}

MoveHDTreeStyleCmd::MoveHDTreeStyleCmd(int32_t stringId, SeedEditor& editor, bool up)
    : Cmd(stringId, kMergeNone), editor_(editor), up_(up) {}

// Works from the current style, so undo is a step the other way: up from 2 swaps 2 with 1 and
// makes 1 current, and the step down returns it to 2.
void MoveHDTreeStyleCmd::Step(bool up) {
  const int32_t current = editor_.CurStyle;
  const int32_t other = up ? current - 1 : current + 1;
  if (other < 0 || other >= editor_.StyleCount()) return;
  editor_.SwapStyles(current, other);
  editor_.CurStyle = other;
}

void MoveHDTreeStyleCmd::Do() {
  NoteDo();
  Step(up_);
  done_ = true;
}

void MoveHDTreeStyleCmd::Undo() {
  NoteUndo();
  Step(!up_);
  done_ = false;
}

MoveHDTreeStyleUpCmd::MoveHDTreeStyleUpCmd(SeedEditor& editor)
    : MoveHDTreeStyleCmd(kStringId, editor, true) {}

MoveHDTreeStyleDownCmd::MoveHDTreeStyleDownCmd(SeedEditor& editor)
    : MoveHDTreeStyleCmd(kStringId, editor, false) {}

PasteHDTreeStyleCmd::PasteHDTreeStyleCmd(const std::vector<Object*>& selection,
                                         const HDTreeStyle& pasted)
    : Cmd(kStringId, kMergeNone), pasted_(pasted) {
  for (Object* object : selection) {
    auto* editor = dynamic_cast<SeedEditor*>(object);
    const HDTreeStyle* style = editor ? editor->CurrentStyle() : nullptr;
    // Objects that are no designers, or have no current style, are left out of both vectors, so
    // index i means the same designer in each.
    if (!style) continue;
    editors_.push_back(editor);
    kept_.push_back(*style);
  }
}

void PasteHDTreeStyleCmd::Do() {
  NoteDo();
  for (SeedEditor* editor : editors_) editor->ReplaceStyle(pasted_, editor->CurStyle);
  done_ = true;
}

void PasteHDTreeStyleCmd::Undo() {
  NoteUndo();
  for (size_t i = 0; i < editors_.size(); ++i)
    editors_[i]->ReplaceStyle(kept_[i], editors_[i]->CurStyle);
  done_ = false;
}

PasteHDTreeFoliageCmd::PasteHDTreeFoliageCmd(const std::vector<Object*>& selection,
                                             const HDTreeFoliage& pasted)
    : Cmd(kStringId, kMergeNone), pasted_(pasted) {
  for (Object* object : selection) {
    auto* editor = dynamic_cast<SeedEditor*>(object);
    const HDTreeFoliage* slot = editor ? editor->CurrentSlot() : nullptr;
    if (!slot) continue;
    editors_.push_back(editor);
    // The index is kept so that undo writes to the same slot even after CurFoliage changes; an
    // index of -1 becomes slot 0.
    slots_.push_back(std::clamp(editor->CurFoliage, 0, kFoliageSlotCount - 1));
    kept_.push_back(*slot);
  }
}

void PasteHDTreeFoliageCmd::Do() {
  NoteDo();
  for (size_t i = 0; i < editors_.size(); ++i) {
    if (HDTreeStyle* style = editors_[i]->CurrentStyle()) {
      style->foliage[static_cast<size_t>(slots_[i])] = pasted_;
      // The slot is written straight into the style, so the designer has to be marked as changed
      // here.
      editors_[i]->MarkDirty(Object::kDirtyFull);
    }
  }
  done_ = true;
}

void PasteHDTreeFoliageCmd::Undo() {
  NoteUndo();
  for (size_t i = 0; i < editors_.size(); ++i) {
    if (HDTreeStyle* style = editors_[i]->CurrentStyle()) {
      style->foliage[static_cast<size_t>(slots_[i])] = kept_[i];
      editors_[i]->MarkDirty(Object::kDirtyFull);
    }
  }
  done_ = false;
}

LoadHDTreeCmd::LoadHDTreeCmd(Scene& scene, std::vector<Object*> replaced,
                             std::vector<Object*> clones)
    : Cmd(kStringId, kMergeNone),
      scene_(scene),
      replaced_(std::move(replaced)),
      clones_(std::move(clones)) {}

// After Do the replaced designers are out of the scene; before Do or after Undo the clones are, so
// a command dropped without running still hands over its clones.
LoadHDTreeCmd::~LoadHDTreeCmd() { HandOver(done_ ? replaced_ : clones_); }

void LoadHDTreeCmd::Do() {
  NoteDo();
  for (Object* object : replaced_) scene_.RemoveObject(object);
  for (Object* object : clones_) scene_.AddObject(object);
  scene_.SelectObjects(clones_);
  done_ = true;
}

void LoadHDTreeCmd::Undo() {
  NoteUndo();
  for (Object* object : clones_) scene_.RemoveObject(object);
  for (Object* object : replaced_) scene_.AddObject(object);
  scene_.SelectObjects(replaced_);
  done_ = false;
}

}  // namespace caldrix
