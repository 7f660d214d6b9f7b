#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "photo/pictureimportwizard.h"
#include "ui/wizardpage.h"

namespace caldrix {

class PhotoPlant;
class PlantInfoWizPage;
class Scene;

// What the custom plant wizard needs of the running program beyond a picture import: every
// member may be empty.
struct CustomPlantHost : PictureImportHost {
  // Deletes the selected objects (those a selection list shows) as one undoable step.
  std::function<void()> deleteSelected;
};

// The custom plant wizard: a plant picture the user placed in the photograph (a photo plant,
// with the colour adjustments made to its picture) becomes a plant of the user's library. The
// user names the new file inside the custom plant picture folder and describes the plant;
// Finish writes the adjusted picture as a TGA file, its description beside it, optionally
// deletes the selected photo plant and makes the new picture the next one the photo plant
// tool places. Nothing is written before Finish. UI thread only.
class PlantCreationWizard {
 public:
  static constexpr int kCommandId = 1066;
  static constexpr int kHelpTopic = 241;
  static constexpr uint32_t kCaptionString = 7072;
  static constexpr uint32_t kWrongFolderString = 6570;
  static constexpr uint32_t kReplaceString = 6699;
  static constexpr uint32_t kTgaFilesString = 10175;
  static constexpr const char* kDeleteOldSetting = "CadWizardDeleteOld";

  // The one photo plant the wizard works on: the selection must be exactly one object (of
  // those a selection list shows) and a photo plant; else null.
  static PhotoPlant* SelectedPhotoPlant(Scene& scene);
  // Runs the wizard modally for `plant`; true after Finish.
  static bool Run(PhotoPlant& plant, const CustomPlantHost& host);
};

// Writes the new plant: the picture `pictureName` (a texture name: the file and its colour
// adjustments) as the picture file `target` (a portable path; its extension chooses the
// format), then the description of `info` beside it (same name, ".inf"). A picture that
// cannot be written, or a description that cannot, is told to the user (the write error of
// that file) and answers false, with the library as it was: a picture written before a failed
// description is taken back (an older file of that name restored). On success the host hears
// of the new file, the selected objects go when `deleteSelected` is set, the new picture
// becomes the photo plant tool's next plant and that tool is selected.
bool SaveCustomPlant(std::string_view pictureName, std::string_view target,
                     const PlantInfoWizPage& info, bool deleteSelected,
                     const CustomPlantHost& host);

class PlantCreationWizPage1 : public WizardPage {
 public:
  static constexpr int kTemplateId = 1067;
  PlantCreationWizPage1() : WizardPage(kTemplateId) {}
  void OnShowPage() override;
};

// The new file's name (label 3199) inside the custom plant picture folder, first proposed
// from the plant's common name. Next refuses a file that cannot be written and asks before
// replacing a plant of that name that the file dialog has not already confirmed; it hands
// the name on to the information page.
class PlantCreationWizPage2 : public WizardPage {
 public:
  static constexpr int kTemplateId = 1068;
  static constexpr int kNameLabelId = 3199;
  static constexpr int kChooseId = 3077;
  static constexpr const char* kExtension = ".tga";

  PlantCreationWizPage2(const PhotoPlant& plant, PlantInfoWizPage& infoPage);

  void OnShowPage() override;
  int GetNextPage() override;
  // Asks for the file until one inside the folder is given, or the dialog is cancelled with
  // a name already set; cancelled without one, asks whether to end the wizard.
  void ChooseFileName();

  std::string targetPath;
  std::string targetFolder;
  bool chosenByDialog = false;

 protected:
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ShowTarget();
  PlantInfoWizPage& infoPage_;
};

// The closing page: whether the selected plant goes (check box 3383, starting from the
// setting "CadWizardDeleteOld", never written back), and Finish.
class PlantCreationWizPage3 : public WizardPage {
 public:
  static constexpr int kTemplateId = 1069;
  static constexpr int kDeleteSelectedId = 3383;

  PlantCreationWizPage3(const PhotoPlant& plant, const PlantCreationWizPage2& targetPage,
                        const PlantInfoWizPage& infoPage, const CustomPlantHost& host);

  void OnShowPage() override;
  void OnLeavePage() override;
  int GetNextPage() override { return -1; }
  bool OnFinish() override;

  bool deleteSelected = false;

 protected:
  void DoDataExchange(bool save) override;

 private:
  const PhotoPlant& plant_;
  const PlantCreationWizPage2& targetPage_;
  const PlantInfoWizPage& infoPage_;
  const CustomPlantHost& host_;
};

}  // namespace caldrix
