/*
 * Prepares the joined object and the copies of the attached objects in the constructor, so that Do
 * and Undo just swap two sets of objects in the scene. done_ tells which set is out and is handed
 * over by the destructor. If a step of the preparation fails, joined_ stays null and Do changes
 * nothing.
 */
#include "scene/commands/joincmd.h"

#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

JoinCmd::JoinCmd(Scene& scene, const std::vector<SubObjectEntry>& entries)
    : Cmd(kStringId, kMergeNone), scene_(scene), subSelection_(entries) {
  if (entries.size() != 2 || !entries[0].object || !entries[1].object ||
      entries[0].object == entries[1].object) {
    return;
  }
  sources_ = {entries[0].object, entries[1].object};
  Shape* first = sources_[0]->GetShape();
  Shape* second = sources_[1]->GetShape();
  if (!first || !second) return;
  for (Object* source : sources_) source->ListAttached(attached_, -1);

  // The join is tried on a copy of the first outline: that source keeps its own, and a failed join
  // returns before any object is cloned.
  Shape joinedOutline(first->shapeIndex);
  joinedOutline.CopyFrom(*first, first->shapeIndex);
  if (!joinedOutline.JoinCurve(entries[0].id, *second, entries[1].id)) return;
  joined_ = CloneObject(sources_[0]);
  if (!joined_) return;
  joined_->TakeShape(joinedOutline, joined_->GetTypeId(), {});
  joined_->ClearSubSelection();
  joined_->SetSelected(true);
  attachedCopies_ = detail::CopyAttachedOnto(attached_, {joined_});
}

JoinCmd::~JoinCmd() {
  if (done_) {
    HandOver(sources_);
    HandOver(attached_);
  } else {
    HandOver(joined_);
    HandOver(attachedCopies_);
  }
}

std::unique_ptr<JoinCmd> JoinCmd::FromSelection(Scene& scene) {
  if (!scene.SubObjectMode()) return nullptr;
  std::vector<SubObjectEntry> selected;
  scene.GetSelectedSubObjects(selected);
  // The count is tested first because the later tests index both entries.
  if (selected.size() != 2 || selected[0].object == selected[1].object ||
      !selected[0].object->CanJoinWith(selected[0].id, selected[1])) {
    return nullptr;
  }
  auto command = std::make_unique<JoinCmd>(scene, selected);
  // The join itself runs in the constructor and can still fail after CanJoinWith agreed; such a
  // command is dropped here.
  if (!command->valid()) return nullptr;
  return command;
}

void JoinCmd::Do() {
  NoteDo();
  // A second Do in a row must not remove the sources again.
  if (done_ || !valid()) return;
  for (Object* object : sources_) scene_.RemoveObject(object);
  for (Object* object : attached_) scene_.RemoveObject(object);
  scene_.AddObject(joined_);
  for (Object* object : attachedCopies_) scene_.AddObject(object);
  done_ = true;
  scene_.ClearSubSelection(&subSelection_);
}

void JoinCmd::Undo() {
  NoteUndo();
  if (!done_) return;
  scene_.RemoveObject(joined_);
  for (Object* object : attachedCopies_) scene_.RemoveObject(object);
  for (Object* object : sources_) scene_.AddObject(object);
  for (Object* object : attached_) scene_.AddObject(object);
  done_ = false;
  // The entries point at the source objects, which have to be back in the scene by now.
  scene_.AddSubSelection(subSelection_);
}

}  // namespace caldrix
