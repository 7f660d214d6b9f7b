#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/image.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

class Model;
struct PreviewRequest;

// The mask of a preview pass; it also picks the mid-grey background.
inline constexpr uint32_t kPreviewPassMask = 0x20;

// What RenderModelPicture is asked for; the defaults are those of library previews.
struct ModelPictureOptions {
  float exposureBias = 0.2f;  // the render's exposure in tenths of a stop is 10 x this
  int renderSize = 800;       // side of the off-screen render
  int outputSize = 200;       // side of the returned picture
  int sharpening = 2;         // 0 (none) to 4
  uint32_t passMask = kPreviewPassMask;
  float viewPitch = 30.0f;  // degrees the camera looks down at a model that is not flat
};

// One copy of the model alone before a fixed camera: scaled so that its largest extent is 120
// units, standing on the ground, seen from 30 degrees above and turned 30 degrees (a flat
// model, lower than 10 and wider and deeper than 120, straight from above), rendered off
// screen at the render size, cut to a square around the model with a small margin, scaled to
// the output size and sharpened. `model` (not owned; null loads `item` from the model cache)
// is never changed. An 8-bit RGBA picture, or empty without a render device or when the model
// did not load. Synchronous; the current render pass is restored on return.
ScratchImage RenderModelPicture(std::string_view item, Model* model,
                                const ModelPictureOptions& options = {});

// The model preview's load-or-render step: the stored preview file unless forced, else a new
// render stored as the preview file (through a temporary file when the item has none or it
// cannot be written).
platform::Image MakeModelPreview(const PreviewRequest& request);
// The same with the picture made by `render` (a family's own set-up, such as the plants'
// season strips); `render` runs only when a picture must be made.
platform::Image MakeModelPreviewWith(const PreviewRequest& request,
                                     const std::function<ScratchImage()>& render);

}  // namespace caldrix
