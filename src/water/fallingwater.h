#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "watersurfaces/ripplebelow.h"
#include "watersurfaces/watersheet.h"

namespace caldrix {

class Object;
class Water;

// The steps that waterfalls and fountains share when they trace falling water through the
// scene: a column of points is walked step by step under a gravity bend, and the columns side
// by side become the grid of a water sheet. Lengths in inches. UI thread only.

// Texture repeat of falling water: one unit of u or v per 36 inches.
inline constexpr float kFallingWaterTexScale = 1.0f / 36.0f;
// What falling water meets: the ground, objects and the tops of pools.
inline constexpr int32_t kFallingWaterPickMask = 0x9000A;
inline constexpr int32_t kFallingWaterPickMode = 5;

// One point of a traced column. The attribute word becomes the vertex colour: byte 0 the
// steepness after a landing, byte 1 at least 32, byte 2 the sheet's brightness and byte 3 the
// water's presence. The object and surface are what the water met there, if anything.
struct ColumnPoint {
  Point3 position;
  uint32_t attributes = 0;
  float u = 0.0f;
  float v = 0.0f;
  Object* hitObject = nullptr;
  Water* hitSurface = nullptr;
};
using WaterColumn = std::vector<ColumnPoint>;

uint32_t PackColumnAttributes(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3);
inline uint32_t ColumnByte(uint32_t attributes, int index) {
  return (attributes >> (8 * index)) & 0xFFu;
}
uint32_t WithColumnByte(uint32_t attributes, int index, uint32_t value);

// What the last step met: the point a little further along the blocked direction.
struct WaterStepHit {
  bool hit = false;
  Point3 point;
  Object* object = nullptr;
  Water* surface = nullptr;
};

// Whether falling water may go from `from` along `direction` for `length`: a ray tilted down by
// `spread` (its pitch kept within -pi/4..pi/2) looks for an obstacle. Free (true) without one.
// A hit on another object than `skip`, or on water away from the lip, blocks the step (false)
// and fills `last` with what a ray along the step twice as long meets. Otherwise the water
// tries to pass over: the lowest free pitch between -pi/4 and the blocked one, raised a little
// more for clearance, becomes `direction` and the step is free; blocked when none is free.
// `heading` is the column's unit ground direction, used when `direction` is vertical.
bool TraceWaterStep(const WaterRayTest& rayTest, const Point3& heading, const Point3& from,
                    Point3& direction, float length, float spread, bool nearLip,
                    WaterStepHit& last, Object* skip);

// v along the column: `start` plus the length up to each point times `scale`.
void SetColumnTexV(float start, WaterColumn& column, float scale);
// Fades the water's presence (byte 3) at sharp bends: where the directions into and out of an
// inner point meet at a cosine below 0.87 it is scaled by clamp((c - 0.5) / 0.37, 0, 1).
void FadeColumnBends(WaterColumn& column);

// The columns side by side as a grid of `rows` rows (vertex (i, j) at i + j * columns): a
// column shorter than `rows` repeats its last point with no water.
std::vector<WaterVertex> ColumnsToGrid(const std::vector<WaterColumn>& columns, int32_t rows);

// The open design's ray pick; one that meets nothing without a design.
WaterRayTest SceneWaterRayTest();

}  // namespace caldrix
