#pragma once

#include <cstdint>
#include <string>

#include "library/uipreviewchooser.h"

namespace caldrix {

class SymbolWindow;

// The plan-symbol row (kind 25): chooses a plan symbol (a ".sym" file) or a picture, with the
// texture options button in its symbol mode; a plan symbol has no picture settings. A path
// chosen through the button is always final.
class UISymbol : public UIPreviewChooser {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 25;

  UISymbol(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
           const std::string& folders, const std::string& title, int32_t contextId);

  SymbolWindow& thumbnail();
};

// Attaches UISymbol to the property panel for kind 25; DetachSymbolChooser undoes it.
void AttachSymbolChooser();
void DetachSymbolChooser();

}  // namespace caldrix
