#pragma once

#include <cstdint>

#include "objects/cellrect.h"

namespace caldrix {

// How ApplyGrading changes a height h under weight w (1 where there are no weights).
enum class GradeMode : int32_t {
  kOffsetByValue = 0,  // h + value; the weight is not used
  kCutToValue = 1,     // h + (min(value, h) − h) × w: only ever lowers
  kCutToTarget = 2,    // h + (min(t, h) − h) × w with the target t: only ever lowers
  kBlendToTarget = 3,  // h + (t − h) × w
};

// One grading of the terrain by a modifier. The grids are the modifier's, width × height over
// `rect` (row-major, element (col − x0) + (row − z0) × width); `rect` names the only vertices
// the grading may change.
struct GradeRequest {
  GradeMode mode = GradeMode::kOffsetByValue;
  const float* target = nullptr;   // required by the target modes
  const float* weights = nullptr;  // 0..1; null means 1 everywhere
  const uint8_t* mask = nullptr;   // non-zero: the vertex lies inside the outline; may be null
  float value = 0.0f;              // the height of the value modes
  int32_t width = 0;
  int32_t height = 0;
  CellRect rect;
};

}  // namespace caldrix
