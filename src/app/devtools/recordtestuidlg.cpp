/*
 * Carries one flag from the profile to a checkbox and back: it is loaded on construction,
 * exchanged with the box by DoDataExchange and stored by OnOK.
 */
#include "app/devtools/recordtestuidlg.h"

#include "persist/appservices.h"
#include "platform/profile.h"
#include "ui/checkbox.h"

namespace caldrix {

namespace {
constexpr const char* kRecordOptionsSection = "Settings";
constexpr const char* kRecordNewFileKey = "RecordTestUI_NewFile";
}  // namespace

// Any stored number but 0 reads as true; without a profile newFile stays true.
RecordTestUIDlg::RecordTestUIDlg() : BaseDialog(kTemplateId) {
  if (platform::Profile* profile = GetAppProfile())
    newFile = profile->GetInt(kRecordOptionsSection, kRecordNewFileKey, 1) != 0;
}

void RecordTestUIDlg::DoDataExchange(bool save) {
  Checkbox* box = Item<Checkbox>(kNewFileId);
  if (!box) return;
  if (save)
    newFile = box->IsChecked();
  else
    box->SetChecked(newFile);
}

void RecordTestUIDlg::OnOK() {
  BaseDialog::OnOK();
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt(kRecordOptionsSection, kRecordNewFileKey, newFile ? 1 : 0);
}

}  // namespace caldrix
