#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ArtBrowser;
class ButtonList;
class Checkbox;
class ComboBox;
class RadioButton;
class Static;
class UIDivider;
class UITitle;

// The left pane of the library browser: its title bar, the thumbnail size, for plants the
// choice between common and botanical names, for materials "Zobrazit všechny materiály",
// and one toggle per category: the library's categories (nested with "|"), the user's own
// folders, and "Currently Used" (plants), "All" and "Search". UI thread only.
class ArtCategories : public WndControl {
 public:
  static constexpr int kShowAllId = 103;
  static constexpr int kCommonNamesId = 104;
  static constexpr int kBotanicalNamesId = 105;
  static constexpr int kSizeId = 107;

  ArtCategories(ArtBrowser& browser, std::string title, const std::string& category);
  ~ArtCategories() override;

  // Makes the buttons again from the browser's scan and presses `category` (or the first).
  void Rebuild(const std::string& category);
  void Layout();
  // A category button was clicked (its command id).
  void OnCategoryButton(int id);

  ButtonList* buttons() const { return buttons_.get(); }
  // The category keys of the buttons, in button order.
  const std::vector<std::string>& keys() const;

  // ---- UIControl -------------------------------------------------------------------------
  platform::Wnd* GetParentWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  UILayout CalcSize(int /*width*/) override { return {}; }

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  ArtBrowser& browser_;
  std::string title_;
  std::unique_ptr<UITitle> titleBar_;
  std::unique_ptr<Static> nameHeading_;
  std::unique_ptr<RadioButton> commonNames_;
  std::unique_ptr<RadioButton> botanicalNames_;
  std::unique_ptr<Static> sizeLabel_;
  std::unique_ptr<ComboBox> sizeCombo_;
  std::unique_ptr<Checkbox> showAll_;
  std::unique_ptr<UIDivider> divider_;
  std::unique_ptr<ButtonList> buttons_;
};

// The category texts of a scan in button order: plain names before manufacturer names
// ("[#COMPANY]..."), each group sorted without regard to case, every missing parent path of
// a nested name ("Trees|Conifers") put before its first child.
std::vector<std::string> OrderCategories(std::vector<std::string> names);

}  // namespace caldrix
