#pragma once

namespace caldrix {

class BackPicture;
class Settings;
class View;

// A photo design's cameras anew: the plan over the photograph's frame, and the perspective at
// the photo camera with the photograph's vertical field of view ("PerspFov" of `settings`), so
// that the photograph fills the view's height behind the design as the camera took it.
// Without settings the default camera and the view's own field of view.
void ResetToPhotoCamera(View& view, const BackPicture& photo, Settings* settings);

}  // namespace caldrix
