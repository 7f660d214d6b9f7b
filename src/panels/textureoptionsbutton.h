#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/wnd.h"

namespace caldrix {

class Toggle;
namespace platform {
class Menu;
}

// What the texture options button asks of its owner (a texture row, a dialog): the current
// texture text, and where a new one goes.
class TextureOptionsOwner {
 public:
  virtual ~TextureOptionsOwner() = default;
  // The current texture text; with `forCopy` the text to put on the clipboard (a material
  // slot's text carries its mapping after '?').
  virtual std::string GetTextureText(bool forCopy) = 0;
  // A new texture text: `final` false while a dialog shows it live.
  virtual void SetTextureText(const std::string& text, bool final) = 0;
};

// A narrow button with a drop-down arrow whose menu picks a library picture, a solid colour
// or a two-colour gradient, edits a picture's colour adjustments, and copies or pastes a
// texture text (the scene's "Material" clipboard format, zero-terminated UTF-16). It stores
// no texture: it asks its owner and hands every new text back. The mode chooses the menu's
// entries, as the texture rows and dialogs give it. UI thread only.
class TextureOptionsButton : public platform::Wnd {
 public:
  // Menu entries and the commands they run.
  static constexpr int kPicture = 100;
  static constexpr int kSolidColour = 101;
  static constexpr int kGradient = 102;
  static constexpr int kEditColour = 103;
  static constexpr int kPictureEditor = 104;
  static constexpr int kChange = 105;
  static constexpr int kToggleId = 106;
  static constexpr int kCopy = 108;
  static constexpr int kPaste = 109;
  // The modes of the symbol rows and of the light-profile rows.
  static constexpr int32_t kSymbolMode = 5;
  static constexpr int32_t kLightProfileMode = 7;
  // The mode of the picture chooser inside a model-or-picture row (a plant's plant row).
  static constexpr int32_t kModelOrPictureMode = 11;
  // The point that stands for the toggle's lower right corner.
  static constexpr platform::Point kAtToggle{2147483647, 2147483647};

  TextureOptionsButton(TextureOptionsOwner& owner, const std::string& folders,
                       const std::string& title, int32_t contextId, int32_t mode);
  ~TextureOptionsButton() override;

  // Makes the window and its toggle; a window that cannot be made ends the program.
  bool Create(platform::Wnd* parent, const platform::Rect& rect);
  void EnableButton(bool enable);
  bool IsButtonEnabled() const;

  // The menu for the current text, its entries checked, enabled and grayed.
  platform::Menu BuildMenu();
  // Opens the menu at a screen point (kAtToggle: below the toggle); nothing while the button
  // is disabled or hidden.
  void ShowMenu(platform::Point screenPoint);
  // Runs a menu command.
  void RunCommand(int id);

  int32_t mode() const { return mode_; }

  // What a model-or-picture row offers from either of its choosers: 3D models, tree seeds and
  // pictures, so that a picture plant can become a 3D plant again and the other way round.
  static std::vector<int32_t> ModelOrPictureKinds();
  const std::vector<std::string>& folders() const { return folders_; }

 protected:
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ChoosePicture();
  void ChooseColour();
  void ChooseGradient();
  void EditColour();
  void EditInPictureEditor();
  void Copy();
  void Paste();
  void Send(const std::string& text, bool final) { owner_.SetTextureText(text, final); }

  TextureOptionsOwner& owner_;
  std::unique_ptr<Toggle> toggle_;
  std::vector<std::string> folders_;
  std::string folderText_;
  std::string title_;
  int32_t contextId_;
  int32_t mode_;
};

}  // namespace caldrix
