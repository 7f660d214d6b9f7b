#include "scene/commands/deletesubobjectscmd.h"

#include <algorithm>

#include "foundation/subobjectid.h"
#include "outline/shape.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/outlinepoints.h"
#include "scene/scene.h"

namespace caldrix {

DeleteSubObjectsCmd::DeleteSubObjectsCmd(Scene& scene, const std::vector<SubObjectEntry>& points)
    : DeleteObjectsCmd(scene, kStringId), points_(points) {
  points_.erase(std::remove_if(points_.begin(), points_.end(),
                               [](const SubObjectEntry& e) { return e.object == nullptr; }),
                points_.end());
  std::stable_sort(points_.begin(), points_.end(),
                   [](const SubObjectEntry& a, const SubObjectEntry& b) {
                     if (a.object != b.object) return std::less<Object*>()(a.object, b.object);
                     return a.id < b.id;
                   });
  std::vector<Object*> distinct;
  for (const SubObjectEntry& entry : points_) detail::AppendUnique(distinct, entry.object);
  for (Object* object : distinct) {
    std::vector<Object*> attached;
    object->ListAttached(attached, -1);
    for (Object* child : attached) attachedPlacements_.push_back({child, child->GetXform()});
  }
  for (Object* object : distinct) {
    std::vector<SubObjectEntry> own;
    for (const SubObjectEntry& entry : points_) {
      if (entry.object == object) own.push_back(entry);
    }
    if (object->CanDeletePoints(own)) continue;
    // Too few points would remain, or a marked point would go: the object goes whole.
    detail::AppendUnique(objects_, object);
    std::vector<Object*> attached;
    object->ListAttached(attached, -1);
    for (Object* child : attached) detail::AppendUnique(objects_, child);
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [object](const SubObjectEntry& e) { return e.object == object; }),
                  points_.end());
  }
  for (const SubObjectEntry& entry : points_) {
    std::vector<Object*> atPoint;
    entry.object->ListAttached(atPoint, entry.id);
    for (Object* child : atPoint) detail::AppendUnique(objects_, child);
    if (edited_.empty() || edited_.back().object != entry.object) {
      edited_.push_back({entry.object, OutlineSnapshot(*entry.object), OutlineSnapshot()});
    }
  }
}

void DeleteSubObjectsCmd::Apply(bool undo) {
  if (undo) {
    for (Edited& edit : edited_) edit.before.Restore(*edit.object);
    scene_.AddSubSelection(points_);
  } else if (performed_) {
    for (Edited& edit : edited_) edit.after.Restore(*edit.object);
    scene_.ClearSubSelection(&points_);
  } else {
    // Highest id first, so that a deletion never shifts the points still to delete.
    scene_.ClearSubSelection(&points_);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
      if (Shape* outline = it->object->GetShape()) detail::DeleteCurvePoint(*outline, it->id);
    }
    for (Edited& edit : edited_) {
      edit.object->MarkDirty(Object::kDirtyFull);
      edit.after = OutlineSnapshot(*edit.object);
    }
    performed_ = true;
  }
  scene_.RequestRedraw();
}

void DeleteSubObjectsCmd::Do() {
  Apply(false);
  NoteDo();
  RemoveAll();
}

void DeleteSubObjectsCmd::Undo() {
  Apply(true);
  NoteUndo();
  AddAll();
  for (auto& [child, placement] : attachedPlacements_) child->SetXform(placement);
}

}  // namespace caldrix
