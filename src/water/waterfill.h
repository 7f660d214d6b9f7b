#pragma once

#include <cstdint>

namespace caldrix {

class ViewMaterial;

// The bed look of a pond or stream: both views (3D and plan) from the retaining-wall stone,
// chosen from the ground-area folders, under the kind's own captions.
void SetUpWaterBedMaterial(ViewMaterial& material, int32_t ownerTypeId, int32_t captionText,
                           int32_t chooserText);

}  // namespace caldrix
