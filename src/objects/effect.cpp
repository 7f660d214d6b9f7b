/*
 * Keeps an effect's owner as a handle, {-1, 0} for none.
 */
#include "objects/effect.h"

#include "objects/object.h"

namespace caldrix {

void Effect::SetOwner(const Object* object) { owner = object ? object->handle : ObjectRef{-1, 0}; }

}  // namespace caldrix
