#pragma once

#include <string>

#include "platform/image.h"

namespace caldrix {

// The picture of a drawn symbol file seen from above for the symbol chooser: its outlines in
// their colours (lines at least 6 inches wide, so that thin ones still show when the picture
// is scaled down), filled parts in grey and its texts, the symbol's larger side filling the
// picture but for a margin, on white. Empty when the file gives no parts. Needs the object
// table. UI thread only.
platform::Image PaintSymbolThumbnail(const std::string& item);

}  // namespace caldrix
