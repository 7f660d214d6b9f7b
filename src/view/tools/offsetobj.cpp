/*
 * Offsets an object's outline from the saved startShape, never from its current state; Revert
 * takes the same path with a distance of zero.
 */
#include "view/tools/offsetobj.h"

#include "objects/object.h"

namespace caldrix {

OffsetObj::OffsetObj(Object& object) : TransformObj(object) {
  if (const Shape* shape = object.GetShape()) startShape.CopyFrom(*shape, shape->shapeIndex);
}

void OffsetObj::Apply() {
  if (object->GetShape()) object->OffsetOutline(startShape, distance);
}

void OffsetObj::Revert() {
  if (object->GetShape()) object->OffsetOutline(startShape, 0.0f);
}

}  // namespace caldrix
