#pragma once

#include <memory>

#include "app/frameparts.h"

namespace caldrix {

// The main frame's property panel over the property-panel library: a window of its own that
// the frame places, holding the panel of whatever is shown now. Showing other objects makes
// the panel their kind asks for (the empty panel when there is none).
std::unique_ptr<FramePropertyPanel> MakePropDlgPanel(bool multi);

}  // namespace caldrix
