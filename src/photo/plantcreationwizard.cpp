/*
 * Turns a photo plant of the design into an entry of the user's plant library: a picture file with
 * a plant description beside it. The wizard settles the file name first, then the description,
 * then whether the selected plant is deleted, and Finish hands all of it to the save function.
 * Saving writes the picture before the description and undoes the picture if the description
 * fails. Only when both are written are the cache, the creation default and the host brought up to
 * date.
 */
#include "photo/plantcreationwizard.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/resourceinfo.h"
#include "objects/typeids.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/waitcursor.h"
#include "photo/photoplant.h"
#include "plants/plantinfowizpage.h"
#include "plants/plantvariants.h"
#include "platform/filedialog.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "render/textures/texturespec.h"
#include "render/textures/texutils.h"
#include "scene/scene.h"
#include "terrain/mappicturewizard.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace {

void ShowCaption(WizardPage& page) {
  if (page.owner) page.owner->SetText(GetResString(PlantCreationWizard::kCaptionString));
}

// Asks whether to end the wizard and ends it on Yes.
bool AskEndPlantWizard(WizardPage& page) {
  if (ShowMessageById(WizardDialog::kConfirmCancelText, MessageKind::kQuestionYesNo) != kAnswerYes)
    return false;
  if (page.owner) page.owner->EndDialog(platform::kIdCancel);
  return true;
}

std::optional<std::filesystem::path> Native(std::string_view path) {
  return NativeFromPortable(path);
}

// Only a regular file counts: a folder of that name, or a path that cannot be converted, gives
// false.
bool Exists(std::string_view path) {
  const std::optional<std::filesystem::path> native = Native(path);
  std::error_code error;
  return native && std::filesystem::is_regular_file(*native, error);
}

// A file name made of a plant's name: nothing in it may lead out of the folder.
std::string FileNameOf(std::string name) {
  // A name made up only of invalid characters comes out empty, so code that builds a path from the
  // result tests for that before adding the extension.
  RemoveInvalidFileNameChars(name);
  return name;
}

}  // namespace

// Needs exactly one selected object: two photo plants give null, and so does a single object of
// another type.
PhotoPlant* PlantCreationWizard::SelectedPhotoPlant(Scene& scene) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  if (selected.size() != 1) return nullptr;
  return dynamic_cast<PhotoPlant*>(selected.front());
}

// The pages keep references to the plant, to each other and to the host, so all of these must stay
// alive until the modal loop ends.
bool PlantCreationWizard::Run(PhotoPlant& plant, const CustomPlantHost& host) {
  WizardDialog wizard(kHelpTopic);
  PlantCreationWizPage1 welcome;
  PlantInfoWizPage info(plant.Info(), kCaptionString);
  PlantCreationWizPage2 target(plant, info);
  PlantCreationWizPage3 closing(plant, target, info, host);
  // The naming page comes before the description, although it is constructed after it, because its
  // Next fills in the common name there.
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&target),
                           static_cast<WizardPage*>(&info), static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

bool SaveCustomPlant(std::string_view pictureName, std::string_view target,
                     const PlantInfoWizPage& info, bool deleteSelected,
                     const CustomPlantHost& host) {
  WaitCursor wait;
  const std::string picture(target);
  CreateFolderPath(picture);
  const std::optional<std::filesystem::path> native = Native(picture);
  if (!native) {
    ReportFileWriteError(picture);
    return false;
  }
  // An older plant of this name comes back when its description cannot be replaced.
  std::optional<std::string> older;
  // The old bytes must be read now, since saving the image below overwrites the file.
  if (Exists(picture)) {
    std::string bytes;
    if (platform::ReadWholeFile(*native, bytes).ok()) older = std::move(bytes);
  }
  // The picture's name is parsed as a texture specification: the name part selects the image and
  // the whole specification goes along with it to the save.
  const TextureSpec look = ParseTextureSpec(pictureName);
  if (!SaveTextureSpecImage(picture, look.name, &look)) {
    LogWarning("Custom plant: %s not written from %.*s", picture.c_str(),
               static_cast<int>(pictureName.size()), pictureName.data());
    ReportFileWriteError(picture);
    return false;
  }
  if (!WritePlantItemInfo(info, ResourceInfoPathOf(picture))) {
    std::error_code error;
    // With the old bytes at hand the previous picture is put back; otherwise the new file is
    // removed, so that no picture is left without its description.
    if (older)
      platform::WriteFileAtomic(*native, *older);
    else
      std::filesystem::remove(*native, error);
    return false;
  }
  const std::string dataPath = MakeRelativeDataPath(picture);
  LogMessage("Custom plant written to %s", dataPath.c_str());
  GetPlantModelCache().Refresh(dataPath);
  if (host.fileReplaced) host.fileReplaced(dataPath);
  // Comes before selectTool, so that the plant tool finds the new picture in its template.
  SetCustomPictureDefault(kPlantPictureKind, picture);
  // Deletion waits until the files are written, so a failed save returns with the plant still in
  // the design. It also follows the last use of pictureName, which may view text belonging to that
  // plant.
  if (deleteSelected && host.deleteSelected) host.deleteSelected();
  if (host.selectTool)
    host.selectTool(GetCustomPictureTool(kPlantPictureKind),
                    GetCustomPictureObjectType(kPlantPictureKind));
  if (host.markModified) host.markModified();
  return true;
}

// ---- Welcome -------------------------------------------------------------------------------

void PlantCreationWizPage1::OnShowPage() { ShowCaption(*this); }

// ---- File name -----------------------------------------------------------------------------

PlantCreationWizPage2::PlantCreationWizPage2(const PhotoPlant& plant, PlantInfoWizPage& infoPage)
    : WizardPage(kTemplateId), infoPage_(infoPage) {
  // The common name given to this plant wins over the one in its library description.
  const std::string name =
      FileNameOf(plant.custCommon.empty() ? plant.Info().commonName : plant.custCommon);
  targetFolder = GetCustomPictureFolder(kPlantPictureKind);
  // Without a usable name the path stays empty, which disables Next until the user chooses one.
  if (!name.empty()) targetPath = targetFolder + name + kExtension;
  // Made before the page shows, so the save dialog has a folder to open in and the write test in
  // GetNextPage has a place to try.
  CreateFolderPath(targetFolder);
}

void PlantCreationWizPage2::OnShowPage() {
  ShowCaption(*this);
  ShowTarget();
}

// Brings the label and the Next button in line with targetPath, so it has to be called after each
// change of the path while the page is showing.
void PlantCreationWizPage2::ShowTarget() {
  if (platform::Wnd* label = ItemWnd(kNameLabelId)) {
    label->SetText(targetPath.empty() ? std::string() : GetFileTitle(targetPath));
    label->Invalidate();
  }
  if (owner)
    if (platform::Wnd* next = owner->ItemWnd(WizardDialog::kNextId))
      next->Enable(!targetPath.empty());
}

// Repeats until a name is accepted, the dialog is cancelled with an earlier name still in place,
// or the user agrees to end the wizard.
void PlantCreationWizPage2::ChooseFileName() {
  for (;;) {
    // The dialog works on a copy, so a cancelled or refused choice leaves the earlier path
    // untouched.
    std::string chosen = targetPath;
    if (ShowSaveFileDialog(kExtension, GetResString(PlantCreationWizard::kTgaFilesString),
                           kFolderCustomData, chosen, targetFolder)) {
      // The folder test alone could be passed by a path that starts inside and climbs out, such as
      // the folder followed by "..\rose.tga", so two dots anywhere are refused.
      if (IsInFolder(chosen, targetFolder) && chosen.find("..") == std::string::npos) {
        const PathParts parts = SplitPath(chosen);
        const std::string title = FileNameOf(parts.name);
        if (!title.empty()) {
          // The picture is always written as TGA, whatever extension was typed.
          targetPath = parts.drive + parts.folder + title + kExtension;
          // Makes GetNextPage leave out its own question about replacing an existing file.
          chosenByDialog = true;
          break;
        }
      }
      ShowMessageById(PlantCreationWizard::kWrongFolderString, MessageKind::kWarning,
                      NativeDisplayPath(targetFolder));
      continue;
    }
    if (!targetPath.empty()) break;
    // No means asking for a name again. Yes has already ended the dialog, so the page is not
    // updated any more.
    if (AskEndPlantWizard(*this)) return;
  }
  ShowTarget();
}

// Returning -1 keeps the wizard on this page, while 0 lets it go on.
int PlantCreationWizPage2::GetNextPage() {
  if (targetPath.empty()) return -1;
  const std::optional<std::filesystem::path> native = Native(targetPath);
  // Tested here so that an unwritable place shows up before the user fills in the description.
  if (!native || !platform::CanWriteFile(*native)) {
    ReportFileWriteError(targetPath);
    return -1;
  }
  // A name proposed from the plant has not been through the save dialog, so an existing file of
  // that name needs a question here.
  if (!chosenByDialog && Exists(targetPath) &&
      ShowMessageById(PlantCreationWizard::kReplaceString, MessageKind::kQuestionYesNo,
                      GetFileTitle(targetPath)) != kAnswerYes)
    return -1;
  infoPage_.SetCommonName(FileNameOf(GetFileTitle(targetPath)));
  return 0;
}

void PlantCreationWizPage2::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kChooseId && event.code == 0) {
    ChooseFileName();
    return;
  }
  WizardPage::OnCommand(event);
}

// ---- Closing -------------------------------------------------------------------------------

PlantCreationWizPage3::PlantCreationWizPage3(const PhotoPlant& plant,
                                             const PlantCreationWizPage2& targetPage,
                                             const PlantInfoWizPage& infoPage,
                                             const CustomPlantHost& host)
    : WizardPage(kTemplateId),
      plant_(plant),
      targetPage_(targetPage),
      infoPage_(infoPage),
      host_(host) {
  // Read in the constructor, so the value is there when the data exchange first fills the
  // checkbox.
  if (const platform::Profile* profile = GetAppProfile())
    deleteSelected = profile->GetInt("Settings", PlantCreationWizard::kDeleteOldSetting, 0) != 0;
}

void PlantCreationWizPage3::DoDataExchange(bool save) {
  ExchangeCheckItem(*this, save, kDeleteSelectedId, deleteSelected);
}

void PlantCreationWizPage3::OnShowPage() { ShowCaption(*this); }

// Keeps the checkbox state when the user goes back and returns to this page.
void PlantCreationWizPage3::OnLeavePage() { UpdateData(true); }

bool PlantCreationWizPage3::OnFinish() {
  if (targetPage_.targetPath.empty()) return false;
  // Finish reads the checkbox itself instead of relying on OnLeavePage having run.
  UpdateData(true);
  return SaveCustomPlant(plant_.Picture(), targetPage_.targetPath, infoPage_, deleteSelected,
                         host_);
}

}  // namespace caldrix
