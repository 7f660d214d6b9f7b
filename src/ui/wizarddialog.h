#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

namespace platform {
class Font;
}

class Button;
class WizardPage;

// The modal frame of the program's wizards: one page at a time inside its client area, and
// the buttons Back, Next, Finish, Cancel and Help. The starter adds its pages in display
// order (at least one; the frame does not own them) and runs the frame: IDOK after Finish,
// IDCANCEL after Cancel. Enter never ends a wizard; Cancel past the first page asks first.
class WizardDialog : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4067;
  static constexpr int kBackId = 3345;
  static constexpr int kFinishId = 3346;
  static constexpr int kNextId = 3347;
  static constexpr int kHelpId = 9;
  static constexpr uint32_t kConfirmCancelText = 6168;

  explicit WizardDialog(int helpTopic);
  // A frame made from a template of its own (tests).
  WizardDialog(platform::DialogTemplate frameTemplate, int helpTopic);
  ~WizardDialog() override;

  void AddPage(WizardPage& page);
  const std::vector<WizardPage*>& pages() const { return pages_; }
  // The shown page, or null.
  WizardPage* ActivePage() const;

  virtual int GetHelpTopic() { return helpTopic_; }

  const platform::Font& headingFont() const;
  uint32_t headingColour = 0;

  // The navigation, as its buttons run it.
  void Back();
  void Next();
  void Finish();
  void OnHelpButton();

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

 private:
  bool ShowPage(WizardPage& page);
  WizardPage* PageById(int id) const;
  int IndexOf(const WizardPage* page) const;
  void ShowButton(int id, bool show);
  void EnableButton(int id, bool enable);
  void Navigate(bool forward);

  std::vector<WizardPage*> pages_;
  std::unique_ptr<platform::Font> headingFont_;
  int helpTopic_ = 0;
};

}  // namespace caldrix
