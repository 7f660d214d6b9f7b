#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

// The image plumbing that every output shares: pictures written to files by their
// extension, pictures fitted into boxes, and small operations on 32-bit pixels. Paths are
// portable (persist/datapaths.h). Every writer writes a temporary file beside the target and
// renames it into place, so a failed write leaves an old file as it was; missing folders of
// the target are created. The writers take 8-bit RGBA or BGRA pictures (either sRGB twin).
// UI thread.

namespace caldrix {

class ScratchImage;

// The encoders of the toolkit's image writers.
enum class ImageContainer { kNone, kBmp, kPng, kJpeg, kTiff };

// ".bmp" and ".dib" BMP, ".png" PNG, ".jpg" and ".jpeg" JPEG, ".tif" and ".tiff" TIFF, in any
// case; kNone for any other extension.
ImageContainer GetWicContainerForExtension(std::string_view path);

// Writes a picture file chosen by the extension of `path`, compared without case: ".dds" as
// SaveImageDds at the picture's own size with the sRGB output, ".tga" uncompressed, ".pdf"
// as SaveImagePdf, ".cxt" never (that name belongs to the program's picture packages), the
// others through GetWicContainerForExtension; an extension it does not know, or none, writes
// nothing. False when nothing was written.
bool SaveImageByExtension(std::string_view path, const ScratchImage& image);

// Through the encoder of `container`: JPEG at its highest quality, the others lossless.
bool SaveImageWic(std::string_view path, const ScratchImage& image, ImageContainer container);

// A DDS file of B8G8R8A8 pixels, `width` x `height` (0 takes the picture's own; another size
// is resampled with the triangle filter). Takes 8-bit pictures, whose bytes are already
// display-encoded and only change order, and half-float RGBA ones, whose linear colour
// `srgbOutput` writes gamma-encoded (without it, as it stands); a picture in another format
// (block-compressed) is written as it stands, at its own size only. Full-size pictures ask for the
// encoding, 200 x 200 library previews do not.
bool SaveImageDds(std::string_view path, const ScratchImage& image, uint32_t width, uint32_t height,
                  bool srgbOutput);

// A one-page PDF whose page the picture fills, 96 pixels to the inch (CreatePdfFromImage). The
// picture goes through a temporary BMP file in the user's temporary folder, removed after.
bool SaveImagePdf(std::string_view path, const ScratchImage& image);

// The picture scaled with the triangle filter to fit a `width` x `height` box at `aspect`
// (width / height), centred on transparent black R8G8B8A8 bands when it does not fill the
// box. Empty for an empty or non-8-bit picture, an empty box, an aspect that is not positive
// and finite, or a fit that leaves no pixel.
ScratchImage ResizeImageToFit(const ScratchImage& image, uint32_t width, uint32_t height,
                              float aspect);

// The size a picture of `aspect` takes when fitted into a `width` x `height` box; both sides
// 0 when the arguments cannot give one (see ResizeImageToFit).
platform::Size FitSizeIntoBox(uint32_t width, uint32_t height, float aspect);

// The box around the opaque pixels (a word above 0xFFFFFF: a non-zero alpha byte) of 32-bit
// pixels, `stride` pixels a row, widened to at least 16 pixels each way and then by 8 on
// every side, kept inside the picture. Pictures of 2 pixels or less either way give an empty
// rectangle; a fully transparent one gives the corner box the widening makes from nothing.
platform::Rect GetOpaqueBounds(const uint32_t* pixels, int width, int height, int stride);

// Blends every pixel of an 8-bit picture over `colour` (bytes in the picture's own channel
// order, lowest byte first) by its alpha; alpha becomes 255. Other formats are left alone.
void FlattenAlphaOntoColor(ScratchImage* image, uint32_t colour);

// The picture as a canvas image (the toolkit's B, G, R, A bytes) with its alpha ignored
// (every pixel opaque). Empty for an empty or non-8-bit picture.
platform::Image ImageToBitmapSource(const ScratchImage& image);

}  // namespace caldrix
