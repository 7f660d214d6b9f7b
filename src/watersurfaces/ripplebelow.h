#pragma once

#include <cstdint>
#include <functional>

#include "foundation/math/pickrecord.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Scene;

// The scene's ray pick, as `AddRippleBelow` uses it.
using WaterRayTest = std::function<void(PickRecord& pick)>;

// Adds one small one-shot ripple to the water surface met within 4 inches above or below
// `point` (fish, a jet's water falling on a surface) and answers its id; 0 when the pick meets
// no water there.
uint32_t AddRippleBelow(const WaterRayTest& rayTest, const Point3& point, float span,
                        float offset);
uint32_t AddRippleBelow(const Scene& scene, const Point3& point, float span, float offset);

}  // namespace caldrix
