#pragma once

#include <string>
#include <string_view>

namespace caldrix {

// The picture containers a panorama's photo-sphere description can be written into.
enum class PanoramaContainer { kNone, kBmp, kPng, kJpeg, kTiff };

// The container of a picture file by its extension (".bmp", ".dib", ".png", ".jpg", ".jpeg",
// ".tif", ".tiff", in any case); kNone for every other extension.
PanoramaContainer PanoramaContainerForExtension(std::string_view path);

// The XMP packet that tells photo viewers a picture of `width` x `height` pixels is a whole
// equirectangular 360-degree panorama (the GPano properties, as text).
std::string PanoramaXmpPacket(int width, int height);

// `file` (the bytes of a PNG or JPEG picture) with `packet` as its XMP description: a PNG gets
// an "XML:com.adobe.xmp" text chunk after its header chunk, a JPEG an XMP APP1 segment after
// its leading application segments; an XMP description the file had is replaced. Empty when
// `file` is not a well-formed picture of `container` (or the container takes no XMP here).
std::string InsertXmpPacket(std::string_view file, PanoramaContainer container,
                            std::string_view packet);

// Adds the photo-sphere description to the picture file at `path` (a portable data path),
// which the caller has just written in `container`; the picture's size is read from the file.
// The file is replaced in one piece: on any failure (logged, "Error ..." with the step) it
// stays as it was and the result is false. BMP files take no XMP, nor do TIFF files here.
bool WritePanoramaMetadata(const std::string& path, PanoramaContainer container);

}  // namespace caldrix
