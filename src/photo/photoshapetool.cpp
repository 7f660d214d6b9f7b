/*
 * Turns the clicked points into a preview shape while drawing and into an object at the end.
 * Finish checks the point count, creates the object, lets the kind fill it, and then either
 * commits it or discards it.
 */
#include "photo/photoshapetool.h"

#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "outline/shape.h"

namespace caldrix {

void AddPhotoShapeTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                          const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, closedOnly_);
  shape.UpdatePolyline(1, 0.0f);
}

void AddPhotoShapeTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  // A kind that needs an outline refuses three points left open, while the others accept two
  // points, open or closed.
  const bool enough = closedOnly_ ? closed && points_.size() >= 3 : points_.size() >= 2;
  Object* made = enough && table ? dynamic_cast<Object*>(table->CreateObject(typeId_)) : nullptr;
  if (!made || !FillFromPoints(*made, closed)) {
    // A created object that is not of the kind never reaches the design.
    if (made && table) table->DiscardNow(made);
    ClearPoints();
    return;
  }
  // The points are cleared only now because FillFromPoints reads them.
  ClearPoints();
  Commit(made, commandId_);
}

}  // namespace caldrix
