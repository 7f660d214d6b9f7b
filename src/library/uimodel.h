#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ModelWindow;
class Static;
class Toggle;
class UIModel;
struct Prop;
namespace platform {
class Menu;
}

// The model row's drop-down button: its menu changes the model ("Změnit...") and, where the
// row offers it, edits the model's materials, which the page answers (OnButton with the
// edit-materials id). UI thread only.
class ModelOptionsButton : public platform::Wnd {
 public:
  static constexpr int kEditMaterials = 100;
  static constexpr int kChange = 101;
  static constexpr int kToggleId = 102;
  // The point that stands for the toggle's lower right corner.
  static constexpr platform::Point kAtToggle{2147483647, 2147483647};

  // `editMaterialsId` 0: no edit-materials entry.
  ModelOptionsButton(UIModel& owner, int32_t editMaterialsId);
  ~ModelOptionsButton() override;

  // Makes the window and its toggle; a window that cannot be made ends the program.
  bool Create(platform::Wnd* parent, const platform::Rect& rect);
  void EnableButton(bool enable);
  bool IsButtonEnabled() const;
  // Whether the menu offers the edit-materials entry of a row that has one: the page turns it
  // off while the selection shows more than one model, whose materials no one list can hold.
  void EnableEditMaterials(bool enable) { editMaterialsEnabled_ = enable; }
  bool HasEditMaterials() const { return editMaterialsId_ != 0 && editMaterialsEnabled_; }
  platform::Menu BuildMenu() const;
  // Opens the menu at a screen point (kAtToggle: below the toggle).
  void ShowMenu(platform::Point screenPoint);
  void RunCommand(int id);

 protected:
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  UIModel& owner_;
  int32_t editMaterialsId_;
  bool editMaterialsEnabled_ = true;
  std::unique_ptr<Toggle> toggle_;
};

// The property panel's model chooser (kind 6; as the model half of the model-or-picture row,
// kind 7, whose plant rows name a model or tree seed, it lists tree seeds too): the caption and the
// chosen item's thumbnail; a click on the thumbnail opens the library browser on the row's folders,
// and the chosen path becomes the row's value as one final report; a right click or the drop-down
// button beside it opens the model menu. UI thread only.
class UIModel : public WndControl {
 public:
  static constexpr int kThumbnailId = 101;

  // `folders` comma-separated; `contextId` keys the browser's remembered state.
  // `editMaterialsId` (0: none) is the id the page hears when the user picks "Editovat
  // materiály..." in the model menu.
  UIModel(UIControl* owner, int32_t propId, int32_t propType, const std::string& value,
          const std::string& caption, std::string folders, std::string title, int32_t contextId,
          int32_t editMaterialsId = 0);
  ~UIModel() override;

  // Opens the browser; true when the user chose an item.
  bool OnBrowse();
  // The file kinds the browser lists: models, and tree seeds for plants.
  const std::vector<int32_t>& kinds() const { return kinds_; }
  ModelWindow* thumbnail() const { return thumbnail_.get(); }
  ModelOptionsButton& options() { return *options_; }

  // ---- UIControl -------------------------------------------------------------------------
  std::string GetText() override;
  void SetText(const std::string& text, bool final, bool notify) override;
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<ModelWindow> thumbnail_;
  std::unique_ptr<ModelOptionsButton> options_;
  std::string folders_;
  std::string title_;
  int32_t contextId_;
  std::vector<int32_t> kinds_;
};

// Attaches UIModel (kind 6) and UIModelPicture (kind 7) to the property panel;
// DetachModelChoosers undoes it.
void AttachModelChoosers();
void DetachModelChoosers();

}  // namespace caldrix
