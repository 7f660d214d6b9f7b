#pragma once

#include "panels/texturedialogs.h"

namespace caldrix {

// The texture options button's dialogs that the materials library gives: the material
// chooser (until the library browser is in this build), the colour and brightness dialog and
// the gradient dialog.
class MaterialTextureDialogs final : public TextureDialogs {
 public:
  std::optional<std::string> ChoosePicture(platform::Wnd* parent, const std::string& current,
                                           const std::string& folders, const std::string& title,
                                           int32_t contextId) override;
  std::optional<std::string> EditBrightness(
      platform::Wnd* parent, const std::string& text,
      const std::function<void(const std::string&)>& live) override;
  std::optional<std::string> EditGradient(platform::Wnd* parent, const std::string& text) override;
};

}  // namespace caldrix
