#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/stylepicker.h"
#include "ui/wizardpage.h"

namespace caldrix {

class Cmd;
class Scene;

// The accent style picker: style files of ready-made accent shapes and strips.
class AccentStyle : public StylePicker {
 public:
  static constexpr std::string_view kFolder = "data\\accent\\style\\";
  static constexpr std::string_view kDefaultStyle = "data\\accent\\style\\Patio1.sty";
  static constexpr uint32_t kTitleString = 9193;  // "Accent Styles"
  AccentStyle();
};

// The accent wizard: a welcome page, the page on which the user picks an accent style on its
// thumbnail, and a closing page whose Finish hands the chosen file to the caller. UI thread
// only.
class AccentWizard {
 public:
  static constexpr int kCommandId = 9194;
  static constexpr int kHelpTopic = 8;
  static constexpr uint32_t kCaptionString = 9188;  // "Accent Wizard", also the undo name

  // What Finish does with the chosen style's data path; false keeps the wizard open.
  using FinishFn = std::function<bool(const std::string& path)>;

  // Runs the wizard modally. True after a Finish that `finish` accepted, false after Cancel.
  static bool Run(const FinishFn& finish);
};

// The command that adds the objects of accent style `path` with the centre of their box on
// the middle of a site of `siteWidth` x `siteLength` inches at height 0, as one paste named
// "Accent Wizard" (the current selection comes back on undo). Null when the file cannot be
// read (its error has been shown then) or holds nothing.
std::unique_ptr<Cmd> MakeAccentWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                         float siteLength);

// What the three pages share: each names the wizard in its caption when it shows.
class AccentWizardPage : public WizardPage {
 public:
  explicit AccentWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class AccentWizPage1 : public AccentWizardPage {
 public:
  static constexpr int kTemplateId = 9190;
  AccentWizPage1() : AccentWizardPage(kTemplateId) {}
};

// The style page: the accent style thumbnail over placeholder 3301, "Patio1" at first.
class AccentWizPage2 : public AccentWizardPage {
 public:
  static constexpr int kTemplateId = 9191;
  static constexpr int kPictureId = 3301;
  AccentWizPage2();

  const std::string& path() const { return style_.item(); }
  AccentStyle& style() { return style_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  AccentStyle style_;
};

class AccentWizPage3 : public AccentWizardPage {
 public:
  static constexpr int kTemplateId = 9192;
  AccentWizPage3(const AccentWizPage2& stylePage, AccentWizard::FinishFn finish)
      : AccentWizardPage(kTemplateId), stylePage_(stylePage), finish_(std::move(finish)) {}

  bool OnFinish() override;

 private:
  const AccentWizPage2& stylePage_;
  AccentWizard::FinishFn finish_;
};

}  // namespace caldrix
