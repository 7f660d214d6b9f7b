#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/wnd.h"
#include "ui/button.h"
#include "ui/layercombobox.h"
#include "ui/toggle.h"

namespace caldrix {

namespace platform {
class Menu;
}

class Scene;

// The layer bar of the main frame's top bar: the list of layers (choosing one makes it
// current, directly and without an undo step), a button that opens the layer dialog and a
// toggle that opens the layer menu. It also fills the edit menu's "Přesun do vrstvy"
// submenu. The frame creates one, places it with Move, and calls Refill and FillLayerMenu
// from its UpdateUI after every change. The layer menu's commands run here; the frame
// routes Ctrl+L (3402) and the submenu's commands (12000 up) to RunLayerCommand. UI thread
// only.
class LayerCtrl : public platform::Wnd {
 public:
  static constexpr int kWindowId = 4;
  static constexpr int kComboId = 100;
  static constexpr int kEditId = 101;
  static constexpr int kMenuId = 102;
  static constexpr int kEditLayersIcon = 58;
  static constexpr int kMenuIcon = 5;

  // `scene` (not owned) outlives the bar.
  explicit LayerCtrl(Scene& scene);
  ~LayerCtrl() override;

  // Makes the bar, hidden, as a child of `parent` at `rect` with its three controls, and
  // fills the list. A bar that cannot be made ends the program ("Error creating layer list").
  void Create(platform::Wnd* parent, const platform::Rect& rect = {});

  // Lists the layers in natural order ("Vrstva 2" before "Vrstva 10") and selects the
  // current one (the first entry when the current index names no layer).
  void Refill();
  // Rebuilds `menu` (the "Přesun do vrstvy" submenu; null does nothing but empty `indices`)
  // with one item per listed layer, command 12000 + its position, and `indices` with their
  // layer indices. Items are disabled when no layered object is selected and the layer that
  // every selected layered object shares is checked.
  void FillLayerMenu(platform::Menu* menu, std::vector<int32_t>& indices);

  // Lays the controls out for the client size.
  void Layout();

  // The main frame's layer menu (screen point, rectangle to keep clear), so that its choices
  // arrive as the frame's own commands; without one the bar shows the menu itself.
  std::function<void(platform::Point, const platform::Rect&)> showFrameMenu;

  LayerComboBox& combo() { return combo_; }
  Button& editButton() { return editButton_; }
  Toggle& menuToggle() { return menuToggle_; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ChooseLayer();
  void ShowLayerMenu();

  Scene& scene_;
  LayerComboBox combo_;
  Button editButton_;
  Toggle menuToggle_;
};

}  // namespace caldrix
