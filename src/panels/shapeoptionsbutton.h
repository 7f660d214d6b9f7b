#pragma once

#include <memory>

#include "platform/wnd.h"

namespace caldrix {

class Toggle;

// The shape-options button of the outline pages: a window holding one toggle ("Shape
// Options") that a second click releases. A click reaches the parent as OnCommand with the
// button's control id; the page that owns it opens its menu.
class ShapeOptionsButton : public platform::Wnd {
 public:
  static constexpr int kToggleId = 104;

  ShapeOptionsButton();
  ~ShapeOptionsButton() override;

  // Makes the window and its toggle; a window that cannot be made ends the program.
  void Create(platform::Wnd* parent, const platform::Rect& rect, int id);
  // The window and the toggle.
  void EnableButton(bool enable);

  Toggle& toggle() { return *toggle_; }

 protected:
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Toggle> toggle_;
};

}  // namespace caldrix
