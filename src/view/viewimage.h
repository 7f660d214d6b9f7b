#pragma once

#include <cstdint>

namespace caldrix {

class ScratchImage;

// Helpers of View::SaveViewImage.

// Sharpens a read-back view image (8-bit RGBA) in place: the 3 x 3 kernel with centre 20
// and the four neighbours -2, scaled by 1/12, border pixels kept.
void SharpenViewImage(ScratchImage& image);

// The largest side of the tiles a plan picture larger than it is drawn in (tiles below 2: the
// picture is drawn whole). Only the finished picture is ever of the picture's size: the targets
// the frame draws into are of the tile's, which on a software device saves most of a large
// export's time (every new target is zero-filled memory). 1024 unless set.
int ViewImageTileEdge();
void SetViewImageTileEdge(int edge);

// The side of the cube faces a panorama is unfolded from. 2048 unless set.
int PanoramaFaceSize();
void SetPanoramaFaceSize(int size);

}  // namespace caldrix
