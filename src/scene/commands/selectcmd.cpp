/*
 * Replays recorded selection steps through the scene, one command for objects and one for outline
 * points; each holds its step by value.
 */
#include "scene/commands/selectcmd.h"

#include "scene/scene.h"

namespace caldrix {

SelectCmd::SelectCmd(Scene& scene, const SelectionStep& step)
    : Cmd(kStringId, kMergeNone), scene_(scene), step_(step) {}

void SelectCmd::Do() {
  NoteDo();
  // The flag gives the direction: true for the new selection, false for the previous one.
  scene_.ApplySelectionStep(step_, true);
}

void SelectCmd::Undo() {
  NoteUndo();
  scene_.ApplySelectionStep(step_, false);
}

SubSelectCmd::SubSelectCmd(Scene& scene, const SubSelectionStep& step)
    : Cmd(kStringId, kMergeNone), scene_(scene), step_(step) {}

void SubSelectCmd::Do() {
  NoteDo();
  scene_.ApplySubSelectionStep(step_, true);
}

void SubSelectCmd::Undo() {
  NoteUndo();
  scene_.ApplySubSelectionStep(step_, false);
}

}  // namespace caldrix
