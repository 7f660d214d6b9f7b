#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "platform/image.h"

namespace caldrix {

class HDTreeSeed;
class Model;
class RenderProgress;

// The pictures of a plant growing from its young to its mature age, one per whole year, all
// seen by the same camera so that the plant visibly grows from one to the next.
struct GrowthPictures {
  std::vector<platform::Image> years;  // first year first; an empty image where a render failed
  int32_t firstYear = 0;
  std::string caption;  // the two styles grown between, as the style list names them
};

// The side of every growth picture, pixels.
inline constexpr int kGrowthPictureSize = 1024;

// The number of pictures between two ages in years: one per whole year, both ends included.
int32_t GrowthYearCount(float age1, float age2);

// Grows the plant of a plant designer's eight-style seed for every whole year between the two
// ages (in either order; rounded to whole years) in the season of `ageSeason` (0..7, the
// designer's CurAgeSeason) and renders each year off screen. `progress` runs from 0 to twice
// the number of years (growing, then rendering), is pumped after every step and may cancel.
// False, with `out` emptied, when cancelled, when the seed does not hold eight styles or
// `ageSeason` is not one season, or when a year finds no style to grow. Synchronous; the
// models grown are dropped before it returns. UI thread only.
bool MakeGrowthPictures(const HDTreeSeed& seed, int32_t ageSeason, float age1, float age2,
                        RenderProgress& progress, GrowthPictures& out);

// One year's picture: `model` on a grey ground square, seen from 30 degrees above at the
// distance that fits `unionBox` (the box of every year's model, so that all years share the
// camera), lit as at 10 in the morning, with the wind still. The ground is added to `model`.
// An empty image without a render device or when the render fails.
platform::Image RenderGrowthFrame(Model& model, const Box3& unionBox);

}  // namespace caldrix
