#pragma once

#include <array>
#include <string>

#include "platform/geometry.h"
#include "ui/basedialog.h"

namespace caldrix {

// The walkthrough's overlay menu (F1): six rows with their keys (back to the walk, the
// environment settings, saving the view image, editing the saved views, the graphics
// settings, ending the walk) and a legend of the navigation keys and the mouse. The row under
// the mouse is underlined; a click on it or its key chooses it and ends the menu with OK, Esc
// and F1 end it with no row. The caller acts on selectedRow. UI thread only.
class TervaloMenu : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10529;
  static constexpr int kReturnRow = 1;
  static constexpr int kEnvironmentRow = 2;
  static constexpr int kSaveImageRow = 3;
  static constexpr int kEditViewsRow = 4;
  static constexpr int kGraphicsRow = 5;
  static constexpr int kExitRow = 6;
  static constexpr int kRowCount = 6;

  explicit TervaloMenu(platform::Wnd* parent);

  // Runs the menu over the walk's window.
  int DoModal();
  // The row whose label (with its badge) holds `point` (client coordinates), 0 for none.
  int RowAt(platform::Point point) const;
  // The row a key chooses: F1 and Esc none (0), F3, F5, F6 and F7 theirs; -1 for other keys.
  static int RowOfKey(int virtualKey);
  // A badge's text: a key cap for each name, two separated by a blank.
  static std::string KeyBadge(const std::string& first, const std::string& second = {});

  int selectedRow = 0;

 protected:
  bool OnInitDialog() override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnKeyDown(const platform::KeyEvent& event) override;
  void OnCancel() override;

 private:
  void Choose(int row);
  platform::Rect HitRect(int row) const;

  platform::Wnd* parent_;
  bool fishFood_ = false;
};

}  // namespace caldrix
