#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "water/fallingwater.h"
#include "watersurfaces/splashpoint.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class Object;

// The shapes of fountain nozzles.
inline constexpr int32_t kNozzleRing = 0;
inline constexpr int32_t kNozzleBell = 1;
inline constexpr int32_t kNozzleTrumpet = 2;
inline constexpr int32_t kNozzleBubbler = 3;

// The size of one nozzle's spray, from the box that sizes it.
struct SprayLayout {
  float radius = 1.0f;
  float spacing = 1.0f;
  float circumference = 0.0f;
  int32_t columns = 0;
};
SprayLayout ComputeSprayLayout(const Box3& box);

// The work of one nozzle's spray: a ring of water columns around it, traced through the scene
// (ring nozzles) or sampled along a curve from the nozzle to a rim below (bells and
// trumpets); where the water lands on water is kept for splashes. Made fresh for each nozzle.
// UI thread only.
class FountainSprayBuilder {
 public:
  static constexpr int32_t kMinColumns = 16;
  static constexpr int32_t kMaxColumns = 64;
  static constexpr int32_t kMinRows = 16;
  static constexpr int32_t kMaxRows = 256;

  explicit FountainSprayBuilder(WaterRayTest rayTest) : rayTest_(std::move(rayTest)) {}

  // A ring nozzle at `nozzle`: columns run out over the fountain and fall.
  void LayRing(const Point3& nozzle, const Box3& box, const SprayLayout& layout);
  // A bell (dome falling outward) or trumpet (rising before it falls) at `nozzle`.
  void LayBell(const Point3& nozzle, const SprayLayout& layout);
  // A bubbler: only a splash where the water below it is.
  void FindBubblerSplash(const Point3& nozzle);

  int32_t kind = kNozzleRing;
  Object* owner = nullptr;
  int32_t columnCount = 0;
  int32_t rowCount = kMinRows;
  SplashPointList splashHits;
  std::vector<WaterColumn> columns;
  int32_t sheetStyle = 2;

 private:
  void TraceRingColumn(WaterColumn& column, const Point3& nozzle, const Point3& direction,
                       float spacing, float u, float vStart);
  void SampleBellColumn(WaterColumn& column, const std::vector<Point3>& curve, float u,
                        float vStart);
  // The ray test's first hit between two points (none of the fountain's own).
  bool Cast(const Point3& from, const Point3& to, Object* skip, WaterStepHit& hit) const;

  WaterRayTest rayTest_;
};

// The spray of one nozzle of kind 0..3 sized by `box`, with the fountain's sheet style. Its
// landings on still water become splashes (none while the fountain is being changed). A
// bubbler makes only its splash and no sheet. Draws from the shared random generator.
std::unique_ptr<WaterSheet> BuildFountainSpray(FountainSprayBuilder& builder,
                                               WaterSplashList& splashes, Object* fountain,
                                               const Point3& nozzle, const Box3& box,
                                               int32_t kind, int32_t sheetStyle);

// The five control points of a bell's or trumpet's column from the nozzle top `top` to the rim
// point `rim` at height `bottom`.
std::vector<Point3> BellControlPoints(const Point3& top, const Point3& rim, float bottom,
                                      int32_t kind);

}  // namespace caldrix
