#pragma once

#include <memory>

#include "platform/wnd.h"

namespace caldrix {

class Toggle;

namespace platform {
class Menu;
}

// The shape-options button of the outline pages: a window holding one toggle ("Shape
// Options") that opens the outline menu below it: load, save, copy and paste an outline.
// A choice goes to the main frame as its outline command, posted, so that the menu has
// closed when the command runs. UI thread only.
class ShapeOptionsButton : public platform::Wnd {
 public:
  static constexpr int kToggleId = 104;
  // The menu's items.
  static constexpr int kLoadItem = 100;
  static constexpr int kSaveItem = 101;
  static constexpr int kCopyItem = 102;
  static constexpr int kPasteItem = 103;
  // The frame's outline commands the items stand for.
  static constexpr int kLoadOutlineCommand = 1040;
  static constexpr int kSaveOutlineCommand = 1041;
  static constexpr int kCopyOutlineCommand = 1087;
  static constexpr int kPasteOutlineCommand = 1088;

  ShapeOptionsButton();
  ~ShapeOptionsButton() override;

  // Makes the window and its toggle over the whole client area; a window that cannot be
  // made ends the program. True once made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // The window and the toggle.
  void EnableButton(bool enable);

  Toggle& toggle() { return *toggle_; }

  // The outline menu with its items enabled for the design as it is now: save and copy
  // when an outline can be saved, load when one can be loaded, paste when the clipboard
  // holds an outline. Without a design only paste can be enabled.
  platform::Menu BuildMenu() const;
  // Opens the outline menu at the button's lower left corner (nothing while the button is
  // not visible) and returns once it closed, with the toggle released.
  void OpenMenu();

 protected:
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Toggle> toggle_;
};

}  // namespace caldrix
