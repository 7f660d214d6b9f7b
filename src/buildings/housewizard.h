#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/housestyle.h"
#include "foundation/math/point3.h"
#include "ui/wizardpage.h"

namespace caldrix {

class Cmd;
class Object;
class Scene;

// The house wizard: a welcome page, the page on which the user picks a house style (a file
// holding a building with its doors, windows, lights, gutters and a deck) on its thumbnail,
// and a closing page whose Finish hands the chosen file to the caller. UI thread only.
class HouseWizard {
 public:
  static constexpr int kCommandId = 1905;
  static constexpr int kHelpTopic = 194;
  static constexpr uint32_t kCaptionString = 6057;  // "House Wizard", also the undo name

  // What Finish does with the chosen style's data path; false keeps the wizard open.
  using FinishFn = std::function<bool(const std::string& path)>;

  // Runs the wizard modally. True after a Finish that `finish` accepted, false after Cancel.
  static bool Run(const FinishFn& finish);
};

// The outlines of the buildings and decks among `objects` (each rebuilt first), one point
// list per object with an outline, in the world.
std::vector<std::vector<Point3>> HouseFootprints(const std::vector<Object*>& objects);
// The centre of the box of every footprint point (all zero without points).
Point3 FootprintCentre(const std::vector<std::vector<Point3>>& footprints);

// The command that adds the objects of house style `path` with the centre of their building
// and deck outlines over the middle of a site of `siteWidth` x `siteLength` inches, as one
// paste named "House Wizard" (the current selection comes back on undo). Null when the file
// cannot be read (its error has been shown then).
std::unique_ptr<Cmd> MakeHouseWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                        float siteLength);

// The pages of the house and landscape wizards: each names its wizard in the caption when it
// shows.
class BuildingWizardPage : public WizardPage {
 public:
  BuildingWizardPage(int templateId, uint32_t captionString)
      : WizardPage(templateId), captionString_(captionString) {}
  void OnShowPage() override;

 private:
  uint32_t captionString_;
};

// A page with the house style thumbnail over placeholder 3301, showing house style1 at first.
class HouseStylePage : public BuildingWizardPage {
 public:
  static constexpr int kPictureId = 3301;
  HouseStylePage(int templateId, uint32_t captionString);

  const std::string& path() const { return style_.item(); }
  HouseStyle& style() { return style_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  HouseStyle style_;
};

class HouseWizPage1 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4014;
  HouseWizPage1() : BuildingWizardPage(kTemplateId, HouseWizard::kCaptionString) {}
};

class HouseWizPage2 : public HouseStylePage {
 public:
  static constexpr int kTemplateId = 4015;
  HouseWizPage2() : HouseStylePage(kTemplateId, HouseWizard::kCaptionString) {}
};

class HouseWizPage3 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4016;
  HouseWizPage3(const HouseWizPage2& stylePage, HouseWizard::FinishFn finish)
      : BuildingWizardPage(kTemplateId, HouseWizard::kCaptionString),
        stylePage_(stylePage),
        finish_(std::move(finish)) {}

  bool OnFinish() override;

 private:
  const HouseWizPage2& stylePage_;
  HouseWizard::FinishFn finish_;
};

}  // namespace caldrix
