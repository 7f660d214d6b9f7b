/*
 * Copies an object's outline into a Shape of its own and later writes that copy back into the
 * object's outline.
 */
#include "scene/commands/outlinesnapshot.h"

#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

OutlineSnapshot::OutlineSnapshot() = default;

OutlineSnapshot::OutlineSnapshot(Object& object) {
  Shape* outline = object.GetShape();
  if (!outline) return;
  shape_ = std::make_unique<Shape>(outline->shapeIndex);
  shape_->CopyFrom(*outline, outline->shapeIndex);
}

OutlineSnapshot::~OutlineSnapshot() = default;
OutlineSnapshot::OutlineSnapshot(OutlineSnapshot&&) noexcept = default;
OutlineSnapshot& OutlineSnapshot::operator=(OutlineSnapshot&&) noexcept = default;

void OutlineSnapshot::Restore(Object& object) const {
  Shape* outline = object.GetShape();
  // An empty snapshot leaves the object as it is; it does not clear the outline.
  if (!shape_ || !outline) return;
  outline->CopyFrom(*shape_, outline->shapeIndex);
  object.MarkDirty(Object::kDirtyFull);
}

}  // namespace caldrix
