#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace caldrix {

namespace platform {
class Wnd;
}

// The dialogs the texture options button opens that belong to libraries above the panels:
// the library chooser and the picture adjustment and gradient dialogs. The materials library
// installs them; without them those menu entries are disabled. UI thread only.
class TextureDialogs {
 public:
  virtual ~TextureDialogs() = default;
  // The library chooser over `folders` (a comma-separated folder list, material lists
  // beginning with "#material"), starting at `current`: the chosen picture's path.
  virtual std::optional<std::string> ChoosePicture(platform::Wnd* parent,
                                                   const std::string& current,
                                                   const std::string& folders,
                                                   const std::string& title, int32_t contextId) = 0;
  // The same chooser listing files of `kinds` (file kinds: pictures with light profiles or
  // symbols); without a browser that can list them, a picture chooser.
  virtual std::optional<std::string> ChooseLibraryItem(
      platform::Wnd* parent, const std::vector<int32_t>& /*kinds*/, const std::string& current,
      const std::string& folders, const std::string& title, int32_t contextId) {
    return ChoosePicture(parent, current, folders, title, contextId);
  }
  // The colour and brightness dialog over a picture's texture text; `live` (may be empty)
  // hears every change. The new text on "Použít".
  virtual std::optional<std::string> EditBrightness(
      platform::Wnd* parent, const std::string& text,
      const std::function<void(const std::string&)>& live) = 0;
  // The two-colour gradient dialog over a texture text (a gradient, or anything else, which
  // starts from black to white): the gradient's text on "Použít".
  virtual std::optional<std::string> EditGradient(platform::Wnd* parent,
                                                  const std::string& text) = 0;
};

TextureDialogs* GetTextureDialogs();
// Not owned; null uninstalls.
void SetTextureDialogs(TextureDialogs* dialogs);

}  // namespace caldrix
