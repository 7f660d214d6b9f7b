/*
 * Edits the background picture's text in a modal dialog and turns an accepted change into one
 * command on the settings. The dialog works on its own copy, pictureText, in which an empty text
 * stands for the default picture. The settings are not changed until the dialog has closed with OK
 * and the command is executed.
 */
#include "photo/photobackdlg.h"

#include <utility>

#include "materials/brightnessdlg.h"
#include "panels/textureimage.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "platform/dialogids.h"
#include "ui/uihost.h"

namespace caldrix {

PhotoBackDlg::PhotoBackDlg(std::string text)
    : BaseDialog(kTemplateId), pictureText(std::move(text)) {}

PhotoBackDlg::~PhotoBackDlg() = default;

bool PhotoBackDlg::OnInitDialog() {
  if (!BaseDialog::OnInitDialog()) return false;
  preview_ = std::make_unique<TextureImage>();
  preview_->Create(this, ItemRect(kPreviewId), 0);
  ShowPicture(pictureText);
  return true;
}

void PhotoBackDlg::ShowPicture(const std::string& text) {
  const std::string shown = text.empty() ? std::string(BackPicture::kDefaultPicturePath) : text;
  if (preview_) preview_->SetPicture(shown);
  if (platform::Wnd* label = ItemWnd(kPathLabelId)) {
    // The label shows the file path alone, so the text is cut at the first star: "a.jpg*x" gives
    // "a.jpg". Without a star, find returns npos and substr keeps the whole text.
    const size_t star = shown.find('*');
    label->SetText(NativeDisplayPath(GetFullDataPath(shown.substr(0, star))));
  }
}

bool PhotoBackDlg::AdjustColours() {
  const std::string start =
      pictureText.empty() ? std::string(BackPicture::kDefaultPicturePath) : pictureText;
  // The callback sends trial texts to the preview only. pictureText stays as it was, which lets a
  // cancel restore the picture from it.
  BrightnessDlg dialog(start, [this](const std::string& text) { ShowPicture(text); });
  if (dialog.DoModal(this) != platform::kIdOk) {
    ShowPicture(pictureText);
    return false;
  }
  const std::string result = dialog.GetResultText();
  // The bare default path is stored as the empty text again; a default picture with adjustments
  // differs from that path and keeps its full text.
  pictureText = result == BackPicture::kDefaultPicturePath ? std::string() : result;
  ShowPicture(pictureText);
  return true;
}

void PhotoBackDlg::UseDefaultPicture() {
  pictureText.clear();
  ShowPicture(pictureText);
}

void PhotoBackDlg::OnCommand(const platform::CommandEvent& event) {
  switch (event.id) {
    case kAdjustId:
      AdjustColours();
      return;
    case kDefaultId:
      UseDefaultPicture();
      return;
    default:
      BaseDialog::OnCommand(event);
  }
}

bool RunPhotoBackDlg(Settings& settings, PhotoSettingsCmd::AppliedFn applied) {
  PhotoBackDlg dialog(settings.BackPicTex);
  if (dialog.DoModal() != platform::kIdOk) return false;
  // Starting from the current look leaves its other values as they are, so the command changes the
  // picture alone.
  PhotoLook look = PhotoLook::Of(settings);
  look.backPicTex = dialog.pictureText;
  auto command = std::make_unique<PhotoSettingsCmd>(settings, PhotoBackDlg::kCommandId,
                                                    std::move(look), std::move(applied));
  // Tested before execution, so pressing OK without a change adds no undo step.
  if (command->unchanged()) return false;
  ExecuteCommand(std::move(command));
  return true;
}

}  // namespace caldrix
