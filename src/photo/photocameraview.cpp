/*
 * Builds the photo camera from the settings, or from the default values without them, and hands
 * its eye and a target straight ahead of it to the view.
 */
#include "photo/photocameraview.h"

#include <cmath>

#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "view/view.h"

namespace caldrix {

void ResetToPhotoCamera(View& view, const BackPicture& photo, Settings* settings) {
  const PhotoCamera camera(settings ? PhotoCameraValues::Of(*settings) : PhotoCameraValues{},
                           photo.FrameWidth(), BackPicture::kFrameDepth);
  // The camera answers in radians, while the setting is stored in degrees.
  if (settings) settings->PerspFov = camera.VerticalFieldOfView() * 180.0f / kPiF;
  const Point3 eye = camera.Eye();
  view.ResetCamerasLookingFrom(photo.FrameWidth(), BackPicture::kFrameDepth, eye,
                               eye + camera.Forward() * BackPicture::kBackdropDistance);
}

}  // namespace caldrix
