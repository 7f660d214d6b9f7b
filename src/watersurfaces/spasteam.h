#pragma once

#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class WaterPool;

// The ground points (x, z) over which steam is looked for: one every 12 inches each way,
// never fewer than 9 nor more than 48 a side, from the box's minimum corner.
std::vector<Point2> SpaSteamProbes(const Box3& box);

// Where steam rises over the surface: the probe points where a vertical pick through the owner
// (or, without one, the surface itself) lands on water, shuffled; the top centre of the box
// when no probe finds water.
std::vector<Point3> SpaSteamPoints(WaterPool& surface, Object* owner);

// Covers the surface with "spa_steam" effects owned by `owner` (may be null): where a vertical
// pick through the owner (or, without one, the surface itself) lands on water at a probe
// point, in shuffled order; one at the top centre of the box when no probe finds water. The
// effects are filed in the scene's effect list; the surface remembers them and lets them go
// when it is destroyed, so that a rebuild does not pile steam on steam.
void AddSpaSteam(WaterPool& surface, Object* owner);

}  // namespace caldrix
