/*
 * Copies an accessory's placement values into the record and takes the accessory's transform state
 * as the pivot.
 */
#include "accessories/translateaccessory.h"

#include "accessories/accessory.h"
#include "render/textures/texture.h"

namespace caldrix {

TranslateAccessory::TranslateAccessory(Accessory& accessory)
    : TranslateObj(accessory),
      angles(accessory.angles),
      size(accessory.size),
      mirror(accessory.mirror),
      elevation(accessory.elevation) {
  pivot = accessory.GetTransformState();
}

}  // namespace caldrix
