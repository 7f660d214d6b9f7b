#pragma once

#include <string>
#include <string_view>

#include "platform/image.h"

namespace caldrix {

class ScratchImage;

// The files behind library previews: where an item's preview picture lives, reading one into
// a picture for painting, writing one, and the temporary files a render goes through when an
// item has no preview file of its own. UI thread only (the data-file stack takes no locks).

// The side of a preview cell; strips (plant seasons, sky hours) are several cells wide.
inline constexpr int kPreviewSize = 200;

// The preview file of an item (absolute or relative data path): for items of the custom data
// folder "<custom data>\Preview\<sub-folder>\preview_<title>.dds", for library items
// "<folder>\preview\preview_<title>.dds" beside the item, redirected into the overlay folder
// the item is served from. Empty for an empty path and for a texture description (a path
// holding "*"), which has no preview file.
std::string GetPreviewFilePath(std::string_view item);

// The picture of a preview file: a DDS picture, or a texture container whose block at the
// offset and length its header gives holds a picture file. Alpha is dropped (every pixel
// opaque): previews are drawn as opaque tiles. An empty image when the path is empty or the
// file cannot be opened (silently), and when it cannot be decoded or a container's block lies
// outside the file ("Error loading %s (%d x %d)" logged).
platform::Image LoadPreviewImage(std::string_view file);

// Writes an 8-bit RGBA or BGRA picture as a preview file (DDS, B8G8R8A8, one level; the sRGB
// variant when `srgb`), folders made first; the file is replaced only once written whole.
bool SavePreviewImage(std::string_view file, const ScratchImage& picture, bool srgb);

// A new name for a temporary render file: "<custom data>temp\temp<n>_<ms>.tmp", with a running
// number and the program's milliseconds modulo 65536 (never going backwards). A name that
// exists is passed over, 50 names at most (the 50th is used even when it exists). The temp
// folder is created.
std::string MakeTempRenderFile();

// Stores a rendered picture as `file` (or, when `temporary`, as a new temporary render file
// that is deleted again) and reads it back as the picture to paint; empty when it cannot be
// written or read.
platform::Image StorePreviewPicture(const std::string& file, const ScratchImage& picture, bool srgb,
                                    bool temporary);

// Removes a file the program wrote (a temporary render file); quiet when it is not there.
void DeletePreviewFile(std::string_view file);

// The item's preview file can take a new picture: there is a path, its folder can be made
// and the data-file stack lets it be written.
bool IsPreviewWritable(std::string_view file);

}  // namespace caldrix
