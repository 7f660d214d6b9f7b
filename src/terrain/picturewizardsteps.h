#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace caldrix {

class TextureImage;
class WizardPage;

// The steps that the wizards copying a picture into the custom data folder (the picture import
// and the map picture wizard) take alike on their picture and target pages. UI thread only.
class PictureWizardSteps {
 public:
  // The controls both wizards' pages place them at.
  static constexpr int kPictureId = 3211;
  static constexpr int kChooseId = 3077;
  static constexpr int kPathLabelId = 3213;
  static constexpr int kNameLabelId = 3199;

  // The picture preview over the page's placeholder, which is hidden and disabled.
  static std::unique_ptr<TextureImage> CreatePreview(WizardPage& page);
  // Shows `path` in the path label; without one, `ask` runs once the page is on the screen (so
  // the question comes over the shown wizard) if the page is still active and without a path.
  static void ShowPicturePage(WizardPage& page, const std::string& path, std::function<void()> ask);
  // Asks for a picture and takes it into `path` and `preview`; one that cannot be read is
  // refused with `notPictureString` (logged under `logName`). With `untilChosen` the question
  // repeats until a picture is read, and giving up asks whether to end the wizard (Yes ends
  // it). True when a picture was taken.
  static bool ChoosePicture(WizardPage& page, TextureImage* preview, std::string& path,
                            bool untilChosen, uint32_t notPictureString, const char* logName);
  // The target page's name label, and Next enabled only with a target.
  static void ShowTarget(WizardPage& page, const std::string& target);
  // Asks for the copy's name inside `folder` until one is given (it keeps the extension of
  // `picture`, whose bytes it gets) or the dialog is cancelled with a target already set;
  // cancelled without one, asks whether to end the wizard. A name outside the folder is
  // refused with `wrongFolderString`. False when the wizard ended.
  static bool ChooseTarget(WizardPage& page, std::string& target, const std::string& folder,
                           const std::string& picture, uint32_t wrongFolderString);
  // Asks whether to end the wizard and ends it on Yes.
  static bool ConfirmEnd(WizardPage& page);
  static void SetItemText(WizardPage& page, int id, const std::string& text);
};

}  // namespace caldrix
