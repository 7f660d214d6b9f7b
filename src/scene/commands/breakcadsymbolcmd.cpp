/*
 * Swaps selected plan symbols for clones of their parts, and back again. The clones are made once
 * at construction, so each Do and Undo moves the same objects. Do also brings the parts to the
 * front through a temporary ChangeRenderPriorityCmd, whose records are kept so that Undo can
 * restore the priorities.
 */
#include "scene/commands/breakcadsymbolcmd.h"

#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "scene/commands/cadsymbolcontent.h"
#include "scene/commands/changerenderprioritycmd.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

CadSymbolContent* SymbolOf(Object* object) {
  if (!object || !object->IsKindOf(kCadSymbolTypeId)) return nullptr;
  return dynamic_cast<CadSymbolContent*>(object);
}

}  // namespace

BreakCadSymbolCmd::BreakCadSymbolCmd(Scene& scene, const std::vector<Object*>& selection)
    : Cmd(kStringId, kMergeNone), scene_(scene), selection_(selection) {
  CommandWaitCursor wait;
  for (Object* object : selection_) {
    CadSymbolContent* symbol = SymbolOf(object);
    if (!symbol) continue;
    symbols_.push_back(object);
    std::vector<Object*> copies;
    // A symbol showing a picture is cloned whole; otherwise each of its parts is cloned, since the
    // symbol keeps its own.
    if (symbol->ShowsPicture()) {
      copies.push_back(CloneObject(object));
    } else {
      for (Object* part : symbol->SymbolParts()) copies.push_back(CloneObject(part));
    }
    for (Object* copy : copies) {
      if (!copy) continue;
      copy->SetLayer(object->layer);
      parts_.push_back(copy);
    }
  }
}

// Whichever set is out of the scene is the one the command holds.
BreakCadSymbolCmd::~BreakCadSymbolCmd() { HandOver(done_ ? symbols_ : parts_); }

std::unique_ptr<BreakCadSymbolCmd> BreakCadSymbolCmd::FromSelection(Scene& scene) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  bool anySymbol = false;
  for (Object* object : selected) anySymbol = anySymbol || SymbolOf(object) != nullptr;
  if (!anySymbol) return nullptr;
  return std::make_unique<BreakCadSymbolCmd>(scene, selected);
}

void BreakCadSymbolCmd::Do() {
  CommandWaitCursor wait;
  NoteDo();
  for (Object* symbol : symbols_) scene_.RemoveObject(symbol);
  for (Object* part : parts_) {
    // The next priority is requested inside the loop, after the previous part has joined the
    // scene.
    part->SetRenderPriority(
        scene_.Objects().GetNextRenderPriority(ChangeRenderPriorityCmd::kPlanClass));
    scene_.AddObject(part);
  }
  detail::SelectMoveTool(scene_);
  // The parts must be selected before the next command is built, because its constructor picks
  // what to move by IsSelected.
  scene_.SelectObjects(parts_);
  // Brought to the front at once, not as a step of its own: Undo below reverts it.
  ChangeRenderPriorityCmd front(scene_, ChangeRenderPriorityCmd::kPlanClass,
                                ChangeRenderPriorityCmd::kToFront);
  front.Do();
  // Copied out because the temporary command ends with this call; a redo replaces the records.
  arranged_ = front.records();
  done_ = true;
}

void BreakCadSymbolCmd::Undo() {
  CommandWaitCursor wait;
  NoteUndo();
  // Passing false puts the old priorities back, while the parts are still in the scene.
  detail::ApplyPriorities(arranged_, false, [](Object& object, uint32_t priority) {
    object.SetRenderPriority(priority);
  });
  scene_.RequestRenderResort();
  for (Object* symbol : symbols_) scene_.AddObject(symbol);
  for (Object* part : parts_) scene_.RemoveObject(part);
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(selection_);
  done_ = false;
}

}  // namespace caldrix
