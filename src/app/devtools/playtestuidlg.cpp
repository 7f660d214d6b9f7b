/*
 * Keeps the playback options in step between the profile, the dialog's checkboxes and the bool
 * members, all driven by one table. The constructor loads the members, DoDataExchange moves them
 * to or from the boxes, and OnOK writes them back as 1 or 0.
 */
#include "app/devtools/playtestuidlg.h"

#include "persist/appservices.h"
#include "platform/profile.h"
#include "ui/checkbox.h"

namespace caldrix {

namespace {

constexpr const char* kPlayOptionsSection = "Settings";

struct PlayOption {
  int id;
  const char* key;
  int fallback;
  bool PlayTestUIDlg::*value;
};
constexpr PlayOption kPlayOptions[] = {
    {PlayTestUIDlg::kLoopId, "PlayTestUI_Loop", 1, &PlayTestUIDlg::loop},
    {PlayTestUIDlg::kDelayId, "PlayTestUI_Delay", 0, &PlayTestUIDlg::randomDelay},
    {PlayTestUIDlg::kNewFileId, "PlayTestUI_NewFile", 1, &PlayTestUIDlg::newFile},
};

}  // namespace

PlayTestUIDlg::PlayTestUIDlg() : BaseDialog(kTemplateId) {
  platform::Profile* profile = GetAppProfile();
  // Without a profile the members keep the defaults the class gives them.
  if (!profile) return;
  for (const PlayOption& option : kPlayOptions)
    this->*option.value = profile->GetInt(kPlayOptionsSection, option.key, option.fallback) != 0;
}

void PlayTestUIDlg::DoDataExchange(bool save) {
  for (const PlayOption& option : kPlayOptions) {
    Checkbox* box = Item<Checkbox>(option.id);
    if (!box) continue;
    if (save)
      this->*option.value = box->IsChecked();
    else
      box->SetChecked(this->*option.value);
  }
}

void PlayTestUIDlg::OnOK() {
  // The base class runs first, so the profile gets the members as they stand after it.
  BaseDialog::OnOK();
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  for (const PlayOption& option : kPlayOptions)
    profile->WriteInt(kPlayOptionsSection, option.key, this->*option.value ? 1 : 0);
}

}  // namespace caldrix
