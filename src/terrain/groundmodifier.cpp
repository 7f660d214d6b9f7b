/*
 * Answers the terrain's lot-changed notice by marking the modifier for a full rebuild.
 */
#include "terrain/groundmodifier.h"

#include "terrain/terrain.h"

namespace caldrix {

void GroundModifier::OnNotify(uint32_t code) {
  if (code == Terrain::kNotifyLotChanged) MarkDirty(kDirtyFull);
}

}  // namespace caldrix
