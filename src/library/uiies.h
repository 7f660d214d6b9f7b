#pragma once

#include <cstdint>
#include <string>

#include "library/uipreviewchooser.h"

namespace caldrix {

class IesWindow;

// The light-profile row of the light pages (kind 26): chooses a light profile (an ".ies" file)
// or a picture, with the texture options button in its light-profile mode; a profile has no
// picture settings.
class UIIes : public UIPreviewChooser {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 26;

  UIIes(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
        const std::string& folders, const std::string& title, int32_t contextId);

  IesWindow& thumbnail();
};

// Attaches UIIes to the property panel for kind 26; DetachLightProfileChooser undoes it.
void AttachLightProfileChooser();
void DetachLightProfileChooser();

}  // namespace caldrix
