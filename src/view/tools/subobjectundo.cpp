/*
 * Keeps two snapshots of a sub-object, so that a transform can be applied, reverted and reapplied.
 * Apply works from `before`, not from the current outline, so repeated drag steps replace one
 * another instead of adding up.
 */
#include "view/tools/subobjectundo.h"

#include <algorithm>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"

namespace caldrix {

SubObjectUndo::SubObjectUndo(const SubObjectEntry& e, bool handles)
    : entry(e), handlesOnly(handles) {
  if (!entry.object) return;
  before.reset(entry.object->NewSubObjectInfo(entry.id));
  after.reset(entry.object->NewSubObjectInfo(entry.id));
  // Both snapshots exist or neither does; Apply and Restore test only `before` and then
  // dereference `after` as well.
  if (!before || !after) {
    before.reset();
    after.reset();
  }
}

void SubObjectUndo::Apply(const Matrix& move) {
  if (entry.object && before) entry.object->ApplyShapeEdit(move, *before, *after, handlesOnly);
}

void SubObjectUndo::Restore(bool toBefore) {
  if (entry.object && before) entry.object->RestoreSubObject(toBefore ? *before : *after);
}

Point3 SubObjectUndo::Position() const {
  return entry.object ? entry.object->GetSubObjectPosition(entry.id, 0) : Point3{};
}

std::vector<Object*> ObjectsOf(const SubObjectUndoList& records) {
  std::vector<Object*> objects;
  for (const std::unique_ptr<SubObjectUndo>& record : records) {
    Object* object = record->entry.object;
    if (object && std::find(objects.begin(), objects.end(), object) == objects.end())
      objects.push_back(object);
  }
  return objects;
}

// No records give the origin. A record without an object adds the origin to the box and so shifts
// the centre.
Point3 CentreOf(const SubObjectUndoList& records) {
  Box3 box;
  for (const std::unique_ptr<SubObjectUndo>& record : records) box.AddPoint(record->Position());
  if (box.IsEmpty()) return {};
  return (box.Min() + box.Max()) * 0.5f;
}

}  // namespace caldrix
