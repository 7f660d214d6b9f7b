#pragma once

#include "foundation/math/matrix.h"

// The plan rendered off-screen for the printing and plan export jobs: a camera looking straight
// down with an orthographic projection, drawn on white at any size the job asks for.

namespace caldrix {

class ScratchImage;

// The plan views' depth range, which the jobs' projections use.
inline constexpr float kPlanPictureNear = -57600.0f;
inline constexpr float kPlanPictureFar = 57600.0f;

// A camera looking straight down at (`x`, 0, `z`) from `height` above it, +Z up in the picture,
// the world first scaled by `scale` on X and Z. The view matrix.
Matrix PlanPictureView(float x, float z, float height, float scale = 1.0f);
// The orthographic projection showing `halfWidth` and `halfHeight` world units either side of
// the centre, with the plan views' depth range.
Matrix PlanPictureProjection(float halfWidth, float halfHeight);

// Renders the plan with `view` and `projection` into a picture of `width` x `height`, white
// where nothing covers it, read back opaque as 8-bit RGBA rows top first. Empty when there is
// no device or the picture could not be made. The caller sets the device's output options
// (RenderDeviceStateGuard) for the job; the current pass is put back. UI thread.
ScratchImage RenderPlanPicture(const Matrix& view, const Matrix& projection, int width, int height);

// Work the screen may leave for later (plant symbols made after the first frame) but a picture
// that is kept (printed, exported, saved) may not: the families install what finishes it, and
// the kept-picture jobs call PrepareKeptPicture before they draw. UI thread.
void SetKeptPictureHook(void (*prepare)());
void PrepareKeptPicture();

}  // namespace caldrix
