/*
 * Hangs the preview gate on the fence the cursor hits, or else on the one nearest the hit point.
 */
#include "walls/hunggatetool.h"

#include "objects/object.h"

namespace caldrix {

void AddHungGateTool::PlaceAtCursor() {
  CursorHit hit;
  if (!preview_ || !PickHostOrGround(HostTypeId(), kFencePickMask, kGroundPickMask, hit)) return;
  if (hit.host)
    HangOn(*preview_, *hit.host, hit.point);
  else
    HangNearest(*preview_, hit.point);
}

}  // namespace caldrix
