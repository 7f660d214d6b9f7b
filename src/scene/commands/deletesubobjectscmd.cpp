/*
 * Deletes outline points in a way that can be taken back. The constructor decides what goes: it
 * sorts the points, notes where attached objects stand, and moves objects that cannot spare their
 * points to the base class's list. Do and Undo then replay those decisions, using Apply for the
 * points and the base class for whole objects. Points and undo records are matched by position, so
 * neither list may be reordered alone.
 */
#include "scene/commands/deletesubobjectscmd.h"

#include <algorithm>

#include "foundation/curves/subobjectid.h"
#include "outline/shape.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

bool DeleteSubObjectsCmd::HasLockedPoint(const std::vector<SubObjectEntry>& points) {
  for (const SubObjectEntry& entry : points) {
    const Shape* outline = entry.object ? entry.object->GetShape() : nullptr;
    // A slot outside the range of the point data means that this outline has no lock values to
    // test.
    if (!outline || outline->lockedSlot < 0 || outline->lockedSlot >= CurvePoint::kDataCount)
      continue;
    const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(entry.id));
    const size_t point = static_cast<size_t>(SubObjectId::PointIndex(entry.id));
    // An id for another shape or beyond the outline counts as unlocked. A negative index turns
    // into a huge size_t in the casts and fails the range test.
    if (SubObjectId::ShapeIndex(entry.id) != outline->shapeIndex || curve >= outline->curves.size())
      continue;
    const CurvePointList& list = outline->curves[curve]->points;
    if (point < list.size() && list[point].data[outline->lockedSlot] > 1e-5f) return true;
  }
  return false;
}

DeleteSubObjectsCmd::DeleteSubObjectsCmd(Scene& scene, const std::vector<SubObjectEntry>& points)
    : DeleteObjectsCmd(scene, kStringId), points_(points) {
  points_.erase(std::remove_if(points_.begin(), points_.end(),
                               [](const SubObjectEntry& e) { return e.object == nullptr; }),
                points_.end());
  // Apply relies on this order: an object's points must be adjacent to form one group, with
  // ascending ids inside it.
  std::stable_sort(points_.begin(), points_.end(),
                   [](const SubObjectEntry& a, const SubObjectEntry& b) {
                     if (a.object != b.object) return std::less<Object*>()(a.object, b.object);
                     return a.id < b.id;
                   });
  std::vector<Object*> distinct;
  for (const SubObjectEntry& entry : points_) detail::AppendUnique(distinct, entry.object);
  // Placements are noted here, before any point is deleted, because Undo sets them again.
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
    // Asked with the object's points together, since points that could go singly may be too many
    // at once.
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
  // Points of objects that go whole have left the list by now, so this looks only at outlines that
  // stay.
  for (const SubObjectEntry& entry : points_) {
    std::vector<Object*> atPoint;
    entry.object->ListAttached(atPoint, entry.id);
    for (Object* child : atPoint) detail::AppendUnique(objects_, child);
  }
  // Sized after the erasures, so that each remaining point has its record at the same index.
  undoRecords_.resize(points_.size());
}

void DeleteSubObjectsCmd::Apply(bool undo) {
  for (size_t begin = 0; begin < points_.size();) {
    Object* object = points_[begin].object;
    size_t end = begin;
    while (end < points_.size() && points_[end].object == object) ++end;
    std::vector<SubObjectEntry> group(points_.begin() + static_cast<ptrdiff_t>(begin),
                                      points_.begin() + static_cast<ptrdiff_t>(end));
    std::vector<PropExtra> records(std::make_move_iterator(undoRecords_.begin() + begin),
                                   std::make_move_iterator(undoRecords_.begin() + end));
    if (undo) {
      object->UndoDeleteShapePoints(records);
    } else {
      // Highest id first, so that a deletion never shifts the points still to delete.
      std::reverse(group.begin(), group.end());
      // The records must follow the points: ids 2, 5, 7 are deleted as 7, 5, 2, and the second
      // reversal puts each record back beside its point.
      std::reverse(records.begin(), records.end());
      object->DeleteShapePoints(group, records);
      std::reverse(records.begin(), records.end());
    }
    std::move(records.begin(), records.end(), undoRecords_.begin() + begin);
    object->MarkDirty(Object::kDirtyFull);
    begin = end;
  }
  // The points exist again at this stage, so they can be selected.
  if (undo) {
    scene_.AddSubSelection(points_);
  } else {
    scene_.ClearSubSelection(&points_);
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
  // Done last, so that restoring points or adding objects cannot override the noted placements.
  for (auto& [child, placement] : attachedPlacements_) child->SetXform(placement);
}

}  // namespace caldrix
