#pragma once

#include <cstdint>

namespace caldrix {

class ScratchImage;

// Helpers of View::SaveViewImage.

// Sharpens a read-back view image (8-bit RGBA) in place: the 3 x 3 kernel with centre 20
// and the four neighbours -2, scaled by 1/12, border pixels kept.
void SharpenViewImage(ScratchImage& image);

}  // namespace caldrix
