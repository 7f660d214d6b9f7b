/*
 * Moves text between the edit boxes of two plant dialogs and their string members, in the
 * direction given by the `save` flag. The names dialog edits a common and a botanical name, can
 * set either back to its library name, and packs all four names into one string with line breaks
 * between them.
 */
#include "plants/plantdialogs.h"

#include "foundation/text/textutils.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

// Text of nothing but spaces and tabs gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

void PlantSizeDlg::DoDataExchange(bool save) {
  auto* edit = Item<platform::EditBox>(kSizeEditId);
  if (!edit) return;
  if (save) {
    sizeText = edit->Text();
  } else {
    edit->SetText(sizeText);
  }
}

PlantNamesDlg::PlantNamesDlg(std::string userCommon, std::string userBotanical,
                             std::string libCommon, std::string libBotanical)
    : BaseDialog(kTemplateId),
      common(std::move(userCommon)),
      botanical(std::move(userBotanical)),
      libraryCommon(std::move(libCommon)),
      libraryBotanical(std::move(libBotanical)) {}

// Accepts exactly three line breaks: the first three names must end at one and the fourth must
// not. "a\nb\n\nd" gives "a", "b", "" and "d". On false, the leading elements of `names` may
// already be overwritten.
bool PlantNamesDlg::SplitNames(const std::string& value, std::string names[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t end = value.find('\n', start);
    if ((end == std::string::npos) != (i == 3)) return false;
    names[i] = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end + 1;
  }
  return true;
}

// The counterpart of SplitNames, which can read the result back only if no name contains a line
// break.
std::string PlantNamesDlg::JoinNames() const {
  return common + "\n" + botanical + "\n" + libraryCommon + "\n" + libraryBotanical;
}

bool PlantNamesDlg::OnInitDialog() {
  // Without a library name a reset would just blank the field, so its button is disabled.
  if (platform::Wnd* reset = ItemWnd(kResetCommonId)) reset->Enable(!libraryCommon.empty());
  if (platform::Wnd* reset = ItemWnd(kResetBotanicalId)) reset->Enable(!libraryBotanical.empty());
  return BaseDialog::OnInitDialog();
}

void PlantNamesDlg::DoDataExchange(bool save) {
  auto* commonEdit = Item<platform::EditBox>(kCommonEditId);
  auto* botanicalEdit = Item<platform::EditBox>(kBotanicalEditId);
  if (save) {
    if (commonEdit) common = commonEdit->Text();
    if (botanicalEdit) botanical = botanicalEdit->Text();
    return;
  }
  if (commonEdit) commonEdit->SetText(common);
  if (botanicalEdit) botanicalEdit->SetText(botanical);
}

// Trimming follows the base call so that it works on the text as finally taken from the boxes.
void PlantNamesDlg::OnOK() {
  BaseDialog::OnOK();
  common = Trimmed(common);
  botanical = Trimmed(botanical);
}

void PlantNamesDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kResetCommonId || event.id == kResetBotanicalId) {
    // Takes in what has been typed first; otherwise the refresh below, which rewrites both boxes,
    // would lose unsaved text in the one not being reset.
    UpdateData(true);
    (event.id == kResetCommonId ? common : botanical) =
        event.id == kResetCommonId ? libraryCommon : libraryBotanical;
    UpdateData(false);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
