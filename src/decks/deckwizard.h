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

// The deck wizard: a welcome page, the page on which the user picks a deck type (a style file
// of ready-made deck objects under kDeckTypeFolder) and a closing page whose Finish hands the
// chosen file to the starter. UI thread only.
class DeckWizard {
 public:
  static constexpr int kCommandId = 1914;
  static constexpr int kHelpTopic = 150;
  static constexpr uint32_t kCaptionString = 6598;  // "Deck Wizard", also the undo name
  static constexpr uint32_t kDeckTypesString = 8396;
  static constexpr std::string_view kDeckTypeFolder = "data\\deck_fence\\deck_type\\";
  static constexpr std::string_view kDefaultDeckType = "data\\deck_fence\\deck_type\\Deck1.sty";

  // What Finish does with the chosen deck type's data path (empty when there is none).
  using FinishFn = std::function<void(const std::string& path)>;

  // Runs the wizard modally. True after Finish (`finish` has run), false after Cancel
  // (nothing changed).
  static bool Run(const FinishFn& finish);
};

// Makes the command that inserts the objects of deck type file `path` in the middle of a site
// of `siteWidth` x `siteLength` inches: houses and walls in the file are dropped, the rest is
// moved so that the box of its decks and deck stairs is centred over the site at height 0.
// Logs "Deck wizard: <path>". A file that cannot be opened shows its error and gives a
// command that inserts nothing. The current selection is what Undo selects again.
std::unique_ptr<Cmd> MakeDeckWizardCmd(Scene& scene, std::string_view path, float siteWidth,
                                       float siteLength);

// What the three pages share: each names the wizard in its caption when it shows.
class DeckWizardPage : public WizardPage {
 public:
  explicit DeckWizardPage(int templateId) : WizardPage(templateId) {}
  void OnShowPage() override;
};

class DeckWizPage1 : public DeckWizardPage {
 public:
  static constexpr int kTemplateId = 4408;
  DeckWizPage1() : DeckWizardPage(kTemplateId) {}
};

// The deck type page: the picture of the chosen file over placeholder 3301; a click on it
// picks another file of the deck type folder.
class DeckWizPage2 : public DeckWizardPage {
 public:
  static constexpr int kTemplateId = 4409;
  static constexpr int kPictureId = 3301;
  DeckWizPage2() : DeckWizardPage(kTemplateId) {}

  const std::string& path() const { return path_; }
  void SetPath(std::string_view path);
  // Picks another deck type file in the library browser (the picture's click).
  void ChooseDeckType();

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<StyleWindow> picture_;
  std::string path_{DeckWizard::kDefaultDeckType};
};

class DeckWizPage3 : public DeckWizardPage {
 public:
  static constexpr int kTemplateId = 4410;
  DeckWizPage3(const DeckWizPage2& typePage, DeckWizard::FinishFn finish)
      : DeckWizardPage(kTemplateId), typePage_(typePage), finish_(std::move(finish)) {}

  bool OnFinish() override;

 private:
  const DeckWizPage2& typePage_;
  DeckWizard::FinishFn finish_;
};

}  // namespace caldrix
