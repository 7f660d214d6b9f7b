/*
 * Inserts a point into one object's outline and takes it back. The constructor records the
 * sub-selection and the placement of the attached objects; Do fills undoRecord_, which the next
 * Undo consumes.
 */
#include "scene/commands/insertsubobjectcmd.h"

#include "scene/scene.h"

namespace caldrix {

InsertSubObjectCmd::InsertSubObjectCmd(Scene& scene, Object* object, int32_t subObject,
                                       const Point3& position)
    : Cmd(kStringId, kMergeNone),
      scene_(scene),
      object_(object),
      position_(position),
      subObject_(subObject) {
  scene.GetSelectedSubObjects(previousSubSelection_);
  if (!object_) return;
  std::vector<Object*> attached;
  object_->ListAttached(attached, -1);
  for (Object* child : attached) attachedPlacements_.push_back({child, child->GetXform()});
}

void InsertSubObjectCmd::Do() {
  NoteDo();
  scene_.ClearSubSelection(&previousSubSelection_);
  if (object_) object_->InsertShapePoint(position_, subObject_, undoRecord_);
}

void InsertSubObjectCmd::Undo() {
  NoteUndo();
  if (object_) object_->UndoInsertShapePoint(undoRecord_);
  // The saved entries refer to the outline without the new point, so the point is taken out first.
  scene_.AddSubSelection(previousSubSelection_);
  for (auto& [child, placement] : attachedPlacements_) child->SetXform(placement);
}

}  // namespace caldrix
