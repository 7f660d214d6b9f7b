#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "buildings/housestyle.h"
#include "buildings/housewizard.h"
#include "ui/wizardpage.h"

namespace caldrix {

class Cmd;
class Scene;

// The pond style picker: style files of ready-made pond arrangements (a pond with its rocks,
// waterfalls, fountains and plants).
class PondStyle : public StylePicker {
 public:
  static constexpr std::string_view kFolder = "data\\pond\\";
  static constexpr std::string_view kDefaultStyle = "data\\pond\\Pond Style1.sty";
  static constexpr uint32_t kTitleString = 5330;  // "Pond Style"
  PondStyle();
};

// The pond wizard: a welcome page, the page on which the user picks a pond style on its
// thumbnail, and a closing page whose Finish hands the chosen file to the caller. UI thread
// only.
class PondWizard {
 public:
  static constexpr int kCommandId = 1911;
  static constexpr int kHelpTopic = 251;
  static constexpr uint32_t kCaptionString = 6146;  // "Pond Wizard", also the undo name

  // What Finish does with the chosen style's data path; false keeps the wizard open.
  using FinishFn = std::function<bool(const std::string& path)>;

  // Runs the wizard modally. True after a Finish that `finish` accepted, false after Cancel.
  static bool Run(const FinishFn& finish);
};

// The command that adds the objects of pond style `path` with the centre of their box over the
// middle of a lot of `lotWidth` x `lotDepth` inches and on height 0, as one paste named "Pond
// Wizard" (the current selection comes back on undo). Null when the file cannot be read (its
// error has been shown then) or holds nothing to add.
std::unique_ptr<Cmd> MakePondWizardCmd(Scene& scene, std::string_view path, float lotWidth,
                                       float lotDepth);

class PondWizPage1 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4052;
  PondWizPage1() : BuildingWizardPage(kTemplateId, PondWizard::kCaptionString) {}
};

// The style page: the pond style thumbnail over placeholder 3301, showing pond style 1 at first.
class PondWizPage2 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4053;
  static constexpr int kPictureId = 3301;
  PondWizPage2();

  const std::string& path() const { return style_.item(); }
  PondStyle& style() { return style_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  PondStyle style_;
};

class PondWizPage3 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4054;
  PondWizPage3(const PondWizPage2& stylePage, PondWizard::FinishFn finish)
      : BuildingWizardPage(kTemplateId, PondWizard::kCaptionString),
        stylePage_(stylePage),
        finish_(std::move(finish)) {}

  bool OnFinish() override;

 private:
  const PondWizPage2& stylePage_;
  PondWizard::FinishFn finish_;
};

}  // namespace caldrix
