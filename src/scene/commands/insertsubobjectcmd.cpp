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
  before_ = OutlineSnapshot(*object_);
}

void InsertSubObjectCmd::Do() {
  NoteDo();
  scene_.ClearSubSelection(&previousSubSelection_);
  if (!object_) return;
  if (!performed_) {
    object_->InsertShapePoint(position_, subObject_);
    after_ = OutlineSnapshot(*object_);
    performed_ = true;
  } else {
    after_.Restore(*object_);
  }
}

void InsertSubObjectCmd::Undo() {
  NoteUndo();
  if (object_) before_.Restore(*object_);
  scene_.AddSubSelection(previousSubSelection_);
  for (auto& [child, placement] : attachedPlacements_) child->SetXform(placement);
}

}  // namespace caldrix
