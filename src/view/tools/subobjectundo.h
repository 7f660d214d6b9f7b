#pragma once

#include <memory>
#include <vector>

#include "objects/object.h"
#include "outline/shapesubobjectinfo.h"

namespace caldrix {

struct Matrix;

// One transformed sub-object of a point-editing gesture: the object and the id, the state
// when the record was made (`before`) and the state the transform gives (`after`, the same
// until the first application). With `handlesOnly` the transform turns or scales the two
// tangent handles of the point about the point itself, which stays where it is.
struct SubObjectUndo {
  // Takes both snapshots now; they stay null when the id is not the object's (or there is
  // no object), and every operation then skips the record.
  SubObjectUndo(const SubObjectEntry& entry, bool handlesOnly);

  // Writes `move` applied to `before` into the outline and into `after`.
  void Apply(const Matrix& move);
  // Puts the sub-object back into the `before` (false: `after`) state.
  void Restore(bool toBefore);
  // The world position of the sub-object now; the origin without an object.
  Point3 Position() const;

  SubObjectEntry entry;
  std::unique_ptr<ShapeSubObjectInfo> before;
  std::unique_ptr<ShapeSubObjectInfo> after;
  bool handlesOnly = false;
};

// The records of one gesture, owned; handed whole to the command that commits them.
using SubObjectUndoList = std::vector<std::unique_ptr<SubObjectUndo>>;

// The distinct objects of the records, in order of first appearance.
std::vector<Object*> ObjectsOf(const SubObjectUndoList& records);
// The centre of the box around the records' positions ((min + max) / 2).
Point3 CentreOf(const SubObjectUndoList& records);

}  // namespace caldrix
