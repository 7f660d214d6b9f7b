#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/wizardpage.h"

namespace caldrix {

class TextureImage;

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
  // The target page as it shows: a target named for another picture follows `picture`'s
  // extension, without one `propose` names it; `folder` is made and the target shown.
  static void ShowTargetPage(WizardPage& page, std::string& target, const std::string& folder,
                             const std::string& picture,
                             const std::function<std::string()>& propose);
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

// The picture page of a picture wizard, on the wizard's own page class `Base`: the picture
// over placeholder kPictureId, its path in label kPathLabelId, button kChooseId to choose
// another. When it shows without a picture it asks for one until one can be read or the user
// ends the wizard. A picture that cannot be read is refused with `notPictureString`, logged
// under `logName`.
template <class Base>
class PicturePage : public Base {
 public:
  PicturePage(int templateId, uint32_t notPictureString, const char* logName)
      : Base(templateId), notPictureString_(notPictureString), logName_(logName) {}

  void OnShowPage() override {
    Base::OnShowPage();
    PictureWizardSteps::ShowPicturePage(*this, picturePath, [this] { ChoosePicture(true); });
  }
  // Asks for a picture; one that cannot be read is refused with a message. With `untilChosen`
  // the question repeats until a picture is read, and giving up asks whether to end the
  // wizard (Yes ends it). True when a picture was taken.
  bool ChoosePicture(bool untilChosen) {
    return PictureWizardSteps::ChoosePicture(*this, picture_.get(), picturePath, untilChosen,
                                             notPictureString_, logName_);
  }

  std::string picturePath;

 protected:
  bool OnInitDialog() override {
    if (!Base::OnInitDialog()) return false;
    picture_ = PictureWizardSteps::CreatePreview(*this);
    return true;
  }
  void OnCommand(const platform::CommandEvent& event) override {
    if (event.id == PictureWizardSteps::kChooseId) {
      ChoosePicture(false);
      return;
    }
    Base::OnCommand(event);
  }

 private:
  std::unique_ptr<TextureImage> picture_;
  uint32_t notPictureString_;
  const char* logName_;
};

// The target page of a picture wizard, on the wizard's own page class `Base`: the copy's name
// in label kNameLabelId inside the kind's folder, button kChooseId to choose another. Next
// waits for a name. `picturePath` is the picture page's, which outlives this page.
template <class Base>
class TargetPage : public Base {
 public:
  TargetPage(int templateId, const std::string& picturePath, uint32_t wrongFolderString)
      : Base(templateId), picturePath_(picturePath), wrongFolderString_(wrongFolderString) {}

  void OnShowPage() override {
    Base::OnShowPage();
    targetFolder = TargetFolder();
    PictureWizardSteps::ShowTargetPage(*this, targetPath, targetFolder, picturePath_,
                                       [this] { return ProposeTarget(picturePath_); });
  }
  // Asks for the copy's name until one inside the target folder is given or the dialog is
  // cancelled with a name already set; cancelled without one, asks whether to end the wizard.
  void ChooseTarget() {
    if (PictureWizardSteps::ChooseTarget(*this, targetPath, targetFolder, picturePath_,
                                         wrongFolderString_))
      PictureWizardSteps::ShowTarget(*this, targetPath);
  }

  std::string targetPath;
  std::string targetFolder;

 protected:
  // The folder the copy goes into, asked each time the page shows.
  virtual std::string TargetFolder() const = 0;
  // The first name proposed for a copy of `picture` inside targetFolder.
  virtual std::string ProposeTarget(const std::string& picture) const = 0;

  void OnCommand(const platform::CommandEvent& event) override {
    if (event.id == PictureWizardSteps::kChooseId) {
      ChooseTarget();
      return;
    }
    Base::OnCommand(event);
  }

 private:
  const std::string& picturePath_;
  uint32_t wrongFolderString_;
};

}  // namespace caldrix
