#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class Scene;
struct Matrix;

// One point of a traced falling-water path (a fountain stream, a waterfall lip's column):
// position, packed RGBA8 colour (alpha in the highest byte), a value the builder fills and the
// texture coordinate along the path.
struct WaterPathPoint {
  Point3 position;
  uint32_t colour = 0xFFFFFFFF;
  float extra = 0.0f;
  float v = 0.0f;
};

// The scene's ray pick as the path tracing uses it; tests stand a scene of their own in.
using WaterPathRayTest = std::function<void(PickRecord& pick)>;

// One probe from `start` to `end` among the objects and water falling water can land on,
// skipping `exclude`. On a hit the whole record goes to `out` and the answer is true;
// otherwise `out` is left as it was.
bool RayTestScene(const WaterPathRayTest& rayTest, const Point3& start, const Point3& end,
                  PickRecord& out, Object* exclude);
bool RayTestScene(const Scene& scene, const Point3& start, const Point3& end, PickRecord& out,
                  Object* exclude);

// The unit direction of the basis' forward axis tilted down by `pitch` radians.
Point3 DirectionFromPitch(const Matrix& basis, float pitch);

// Aims one segment of falling water of length `length` from `origin`, pitched `pitchOffset`
// further down than `direction`. True when the segment is free: `direction` is then kept, or
// lifted over an obstacle of the owner's own model (or any obstacle other than water when
// `mayLift`). False when the water lands: `landing` then holds the landing hit when a probe
// twice the segment's length found one.
bool AimWaterSegment(const WaterPathRayTest& rayTest, const Matrix& basis, const Point3& origin,
                     Point3& direction, float length, float pitchOffset, bool mayLift,
                     PickRecord& landing, Object* owner);

// Texture coordinates along the path: the first point gets `start`, each later one adds its
// segment's length times `scale`.
void SetPathDistances(float start, std::vector<WaterPathPoint>& points, float scale);

// Fades the water out at sharp bends: from about 30 degrees the point's alpha falls, from 60
// degrees it is fully transparent. The end points are kept.
void FadePathBends(std::vector<WaterPathPoint>& points);

}  // namespace caldrix
