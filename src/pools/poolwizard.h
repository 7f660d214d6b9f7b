#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "library/previewwindow.h"
#include "ui/wizardpage.h"

namespace caldrix {

class Cmd;
class Scene;

// The pool wizard: a welcome page, the page on which the user picks a pool style (a file of
// ready-made pool objects under kStyleFolder) on its thumbnail, and a closing page whose Finish
// hands the chosen file to the caller. UI thread only.
class PoolWizard {
 public:
  static constexpr int kCommandId = 1913;
  static constexpr int kHelpTopic = 318;
  static constexpr uint32_t kCaptionString = 6531;  // "Pool Wizard", also the undo name
  static constexpr uint32_t kStylesString = 5366;
  static constexpr std::string_view kStyleFolder = "data\\pool\\style\\";
  static constexpr std::string_view kDefaultStyle = "data\\pool\\style\\Pool Style1.sty";

  // What Finish does with the chosen style's data path; false keeps the wizard open.
  using FinishFn = std::function<bool(const std::string& path)>;

  // Runs the wizard modally. True after a Finish that `finish` accepted, false after Cancel.
  static bool Run(const FinishFn& finish);
};

// The command that adds the objects of pool style `path` centred on a site of `siteWidth` x
// `siteLength` inches at height 0, as one paste named "Pool Wizard" that selects them (the
// current selection comes back on undo). Terrain in the file is not taken. Null when the file
// cannot be read or holds nothing this program can place (its error has been shown then).
std::unique_ptr<Cmd> MakePoolWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                       float siteLength);

// What the three pages share: each names the wizard in its caption when it shows.
class PoolWizardPage : public WizardPage {
 public:
  explicit PoolWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class PoolWizPage1 : public PoolWizardPage {
 public:
  static constexpr int kTemplateId = 4358;
  PoolWizPage1() : PoolWizardPage(kTemplateId) {}
};

// The style page: the pool style thumbnail over placeholder 3301; a click on it picks another
// style file in the library browser (cancelling keeps the shown one).
class PoolWizPage2 : public PoolWizardPage {
 public:
  static constexpr int kTemplateId = 4359;
  static constexpr int kPictureId = 3301;
  PoolWizPage2() : PoolWizardPage(kTemplateId) {}

  const std::string& path() const { return path_; }
  void SetPath(std::string_view path);
  void ChooseStyle();

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // The pool style thumbnail.
  std::unique_ptr<StyleWindow> style_;
  std::string path_{PoolWizard::kDefaultStyle};
};

class PoolWizPage3 : public PoolWizardPage {
 public:
  static constexpr int kTemplateId = 4360;
  PoolWizPage3(const PoolWizPage2& stylePage, PoolWizard::FinishFn finish)
      : PoolWizardPage(kTemplateId), stylePage_(stylePage), finish_(std::move(finish)) {}

  bool OnFinish() override;

 private:
  const PoolWizPage2& stylePage_;
  PoolWizard::FinishFn finish_;
};

}  // namespace caldrix
