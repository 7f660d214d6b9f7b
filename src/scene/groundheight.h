#pragma once

#include "foundation/math/pickrecord.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;

// The height of the highest surface of the open design under the ground point (x, z) of
// `point` (its y is not used): one pick straight down from 7200 to -7200 through the terrain
// and the objects that count as surfaces under the filter 0x70000, in pick mode 2 (objects
// that refuse that mode, such as animated objects and pictures, are never found). `ignore`
// is never hit; `filter` may refuse further candidates. 0 when nothing is hit or no design is
// open. UI thread only.
float GetGroundHeightAt(const Point3& point, Object* ignore = nullptr,
                        PickRecord::FilterCallback filter = nullptr);

// The same pick through the terrain and the ground objects alone (filter 0x30000), without
// an object to ignore: what decks and the compass stand on.
float ProbeGroundHeight(const Point3& point);

}  // namespace caldrix
