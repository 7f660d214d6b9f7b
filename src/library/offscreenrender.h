#pragma once

#include <cstdint>
#include <functional>

#include "render/device/renderpass.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

class RenderItems;
class Settings;

// Wind sway off while one lives (off-screen pictures show plants standing still): the design
// setting "WindAmt" and the renderer's copy of it are 1 meanwhile; a saved 0 comes back as 2,
// the value it stands for. UI thread only.
class StillWind {
 public:
  StillWind();
  ~StillWind();
  StillWind(const StillWind&) = delete;
  StillWind& operator=(const StillWind&) = delete;

 private:
  Settings* settings_;
  int32_t saved_ = 2;
  int inputs_;
};

// Options of a pass lit as at `hour`: the sun and sky colours and exposure values of the
// hour's preset (from the settings), both light directions at `pitch` and `heading`
// (radians), saturation -20, white balance 6500 K, everything else 0.
RenderPassOptions HourLitOptions(float hour, float pitch, float heading);

// One frame rendered off screen through the render device: a target set of `width` x
// `height` of its own with an 8-bit output, a pass set up from `params` (its target set is
// filled in here) and made current for the frame, `items` drawn (null: the whole design,
// queued by the application's controls), the output read back as 8-bit RGBA. `adjust`, when
// given, sees the pass after it is set up and before it draws (to clear its horizon, or to
// learn its matrices); `finish`, when given, runs after the frame with the pass still current,
// before the read-back; `pictureFilter` (1 pencil, 2 painting, 3 watercolour) then styles the
// picture. Empty without a created device or when the targets or the read-back
// fail. Synchronous; the pass that was current is current again on return. UI thread only.
// A square perspective camera looking through `view`: the pass's view and world matrices, its
// projection and the angle and planes the pass keeps beside it.
void SetSquarePerspective(RenderPassParams& params, const Matrix& view, float fieldOfView,
                          float nearPlane, float farPlane);

ScratchImage RenderOffscreen(RenderPassParams params, int width, int height, RenderItems* items,
                             uint32_t clearColour,
                             const std::function<void(RenderPass&)>& adjust = {},
                             const std::function<void()>& finish = {}, int pictureFilter = 0);

}  // namespace caldrix
