/*
 * Edits a start and an end number that the application profile keeps between runs. The constructor
 * loads them, DoDataExchange moves them between the fields and the edits, and OnOK stores them.
 * Nothing here compares the two, so a caller has to cope with a start above the end.
 */
#include "app/devtools/createtesthdplantsdlg.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "foundation/text/numbertext.h"
#include "persist/appservices.h"
#include "platform/editbox.h"
#include "platform/profile.h"

namespace caldrix {

namespace {

constexpr const char* kHdPlantsSection = "Settings";
constexpr const char* kStartKey = "TESTDLG_HDPLANT_Start";
constexpr const char* kEndKey = "TESTDLG_HDPLANT_End";

}  // namespace

CreateTestHDPlantsDlg::CreateTestHDPlantsDlg(std::string seedsText)
    : BaseDialog(kTemplateId), seedsText_(std::move(seedsText)) {
  if (platform::Profile* profile = GetAppProfile()) {
    startNumber = profile->GetInt(kHdPlantsSection, kStartKey, 0);
    endNumber = profile->GetInt(kHdPlantsSection, kEndKey, 0);
  }
}

bool CreateTestHDPlantsDlg::OnInitDialog() {
  if (platform::Wnd* line = ItemWnd(kSeedsTextId)) line->SetText(seedsText_);
  return BaseDialog::OnInitDialog();
}

void CreateTestHDPlantsDlg::DoDataExchange(bool save) {
  // The pairs carry pointers, so the loop's copies still write to the members. A parsed number
  // outside 32 bits is pinned, 3000000000 to 2147483647, before the cast narrows it.
  for (auto [id, value] : {std::pair{kStartId, &startNumber}, std::pair{kEndId, &endNumber}}) {
    auto* edit = Item<platform::EditBox>(id);
    if (!edit) continue;
    if (save)
      *value = static_cast<int32_t>(
          std::clamp<int64_t>(ParseCInteger(edit->Text()), INT32_MIN, INT32_MAX));
    else
      edit->SetText(std::to_string(*value));
  }
}

void CreateTestHDPlantsDlg::OnOK() {
  BaseDialog::OnOK();
  if (platform::Profile* profile = GetAppProfile()) {
    profile->WriteInt(kHdPlantsSection, kStartKey, startNumber);
    profile->WriteInt(kHdPlantsSection, kEndKey, endNumber);
  }
}

}  // namespace caldrix
