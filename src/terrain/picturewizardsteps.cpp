/*
 * Runs the dialogs and label updates that picture and target pages share. It holds no state: the
 * path, target and preview belong to the calling page and are passed in. Both Choose functions
 * loop over a file dialog, change the caller's string only once a choice is accepted, and go
 * through ConfirmEnd when the user gives up while a choice is still required. ConfirmEnd closes
 * the owning wizard with the cancel id, after which the loops return false.
 */
#include "terrain/picturewizardsteps.h"

#include <utility>

#include "foundation/log.h"
#include "panels/textureimage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "platform/dialogids.h"
#include "terrain/mappicturewizard.h"
#include "ui/wizarddialog.h"
#include "ui/wizardpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kConfirmEndString = 6168;

}  // namespace

void PictureWizardSteps::SetItemText(WizardPage& page, int id, const std::string& text) {
  if (platform::Wnd* item = page.ItemWnd(id)) item->SetText(text);
}

bool PictureWizardSteps::ConfirmEnd(WizardPage& page) {
  if (ShowMessageById(kConfirmEndString, MessageKind::kQuestionYesNo) != kAnswerYes) return false;
  if (page.owner) page.owner->EndDialog(platform::kIdCancel);
  return true;
}

std::unique_ptr<TextureImage> PictureWizardSteps::CreatePreview(WizardPage& page) {
  auto preview = std::make_unique<TextureImage>();
  preview->Create(&page, page.ItemRect(kPictureId), 0);
  if (platform::Wnd* placeholder = page.ItemWnd(kPictureId)) {
    placeholder->Show(false);
    placeholder->Enable(false);
  }
  return preview;
}

void PictureWizardSteps::ShowPicturePage(WizardPage& page, const std::string& path,
                                         std::function<void()> ask) {
  if (!path.empty()) {
    SetItemText(page, kPathLabelId, NativeDisplayPath(path));
    return;
  }
  // The lambda holds references to page and path, so both must still exist when it runs. Path and
  // active are tested at that moment, because either can have changed since the call was posted.
  page.Post([&page, &path, ask = std::move(ask)] {
    if (path.empty() && page.active) ask();
  });
}

bool PictureWizardSteps::ChoosePicture(WizardPage& page, TextureImage* preview, std::string& path,
                                       bool untilChosen, uint32_t notPictureString,
                                       const char* logName) {
  for (;;) {
    // Works on a copy, so a cancelled dialog or an unreadable file leaves path as it was.
    std::string chosen = path;
    if (ShowOpenImageDialog(chosen)) {
      if (preview && preview->SetPicture(chosen)) {
        path = chosen;
        SetItemText(page, kPathLabelId, NativeDisplayPath(path));
        return true;
      }
      LogWarning("%s: %s cannot be read as a picture", logName, chosen.c_str());
      ShowErrorById(notPictureString, NativeDisplayPath(chosen));
      // The failed attempt went through the same preview, so the picture that path still names is
      // loaded into it again.
      if (preview && !path.empty()) preview->SetPicture(path);
      if (!untilChosen) return false;
      continue;
    }
    if (!untilChosen || ConfirmEnd(page)) return false;
  }
}

void PictureWizardSteps::ShowTargetPage(WizardPage& page, std::string& target,
                                        const std::string& folder, const std::string& picture,
                                        const std::function<std::string()>& propose) {
  // The extension is corrected before a name is proposed, so an earlier name survives a change of
  // picture: target plan.png with picture b.jpg becomes plan.jpg.
  if (!target.empty() && !picture.empty()) target = WithPictureExtension(target, picture);
  if (target.empty() && !picture.empty()) target = propose();
  CreateFolderPath(folder);
  ShowTarget(page, target);
}

void PictureWizardSteps::ShowTarget(WizardPage& page, const std::string& target) {
  SetItemText(page, kNameLabelId, target.empty() ? std::string() : GetFileTitle(target));
  if (page.owner)
    if (platform::Wnd* next = page.owner->ItemWnd(WizardDialog::kNextId))
      next->Enable(!target.empty());
}

bool PictureWizardSteps::ChooseTarget(WizardPage& page, std::string& target,
                                      const std::string& folder, const std::string& picture,
                                      uint32_t wrongFolderString) {
  const std::string extension = SplitPath(picture).extension;
  for (;;) {
    std::string chosen = target;
    if (ShowSaveFileDialog(extension, PictureFileTypeName(extension), kFolderCustomData, chosen,
                           folder)) {
      if (IsInFolder(chosen, folder)) {
        // The copy keeps the picture's bytes, so its name keeps the picture's extension.
        target = WithPictureExtension(chosen, picture);
        return true;
      }
      ShowMessageById(wrongFolderString, MessageKind::kWarning, NativeDisplayPath(folder));
      continue;
    }
    // Cancelling keeps an earlier target and counts as success; the question about ending comes
    // only without one.
    if (!target.empty()) return true;
    if (ConfirmEnd(page)) return false;
  }
}

}  // namespace caldrix
