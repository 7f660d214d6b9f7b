#pragma once

#include "platform/image.h"

namespace caldrix {

// Pictures turned into one known layout, so that callers can read their pixels directly (the
// splash and about windows test whether a picture is dark) or draw them repeatedly: 32 bits
// a pixel, opaque (the source's colours with alpha 255), the source's size.

// The program's bitmap resource `id` ("data\ui\bitmaps\<id>.png"). Empty when it is missing,
// unreadable or has no pixels.
platform::Image LoadBitmapResource(int id);

// A copy of `source` that shares nothing with it: the caller keeps and may drop the source.
// Empty for an empty source.
platform::Image CopyFromBitmap(const platform::Image& source);

}  // namespace caldrix
