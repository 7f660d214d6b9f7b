#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "water/fallingwater.h"
#include "watersurfaces/splashpoint.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class Object;

// The work of turning one waterfall sheet into falling water: a row of columns across the lip,
// each traced through the scene, where it lands recorded for splashes. Made empty for each
// sheet and dropped afterwards. UI thread only.
class WaterfallLipBuilder {
 public:
  static constexpr int32_t kMinColumns = 6;
  static constexpr int32_t kMaxColumns = 64;
  // The most points one column may hold.
  static constexpr int32_t kMaxRows = 256;

  explicit WaterfallLipBuilder(WaterRayTest rayTest) : rayTest_(std::move(rayTest)) {}

  // What one column is traced with.
  struct ColumnTrace {
    Point3 start;
    Point3 direction;  // on the ground plane, unit (or zero)
    float gravity = -0.5f;
    float spacing = 1.0f;
    float u = 0.0f;
    float vStart = 0.0f;
    float reach = 0.0f;
    bool edge = false;
    float lipHeight = 0.0f;
    float lipLength = 1.5f;
  };

  // Traces column `index` step by step: over the lip, then falling under `gravity`, until it
  // lands, meets something, climbs back up or goes past its reach. Landings past the lip are
  // collected as splash hits.
  void TraceColumn(int32_t index, const ColumnTrace& trace);

  Object* owner = nullptr;
  int32_t columnCount = 0;
  int32_t rowCount = kMaxRows;
  SplashPointList splashHits;
  std::vector<WaterColumn> columns;

 private:
  // Steps 1.. of a column from its first point; true when it ended on something it met.
  bool WalkColumn(WaterColumn& column, const ColumnTrace& trace, int32_t lipSteps);
  // Steepness after landings, the splash hits and the cut at the last landing.
  void FinishLandings(WaterColumn& column, bool endedOnHit, int32_t lipSteps);

  WaterRayTest rayTest_;
  // What the column being traced last met.
  WaterStepHit lastHit_;
};

// The sheet spacing, column count, gravity and so on of one set of corners (0 and 1 span the
// lip, 3 and 2 lie beyond them), for tests and the builder alike.
struct LipLayout {
  float spacing = 0.0f;
  int32_t columns = 0;
  float reach = 0.0f;
  float lipLength = 0.0f;
  float gravity = 0.0f;
  bool vertical = false;
};
LipLayout ComputeLipLayout(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
                           float depthRatio);

// One sheet of falling water over corners 0..3 with `depthRatio` (0.01..10) bending it; its
// landings on water become splashes in `splashes` (none on the owner's own model within 16
// units below its top, none while the owner is being changed). Draws two values from the
// shared random generator. None when the grid makes no sheet.
std::unique_ptr<WaterSheet> BuildWaterfallLip(WaterfallLipBuilder& builder,
                                              WaterSplashList& splashes, Object* owner,
                                              const Point3& corner0, const Point3& corner1,
                                              const Point3& corner2, const Point3& corner3,
                                              float depthRatio);

}  // namespace caldrix
