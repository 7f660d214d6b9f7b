/*
 * Lets the user pick a stretch of a numbered list and remembers the pick in the profile. The
 * constructor loads the stored values and Clamp fits them to the present list length, which may
 * have changed since they were stored. DoDataExchange moves indices and mode between fields and
 * controls, and OnOK clamps again before storing.
 */
#include "app/devtools/createtestobjdlg.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/appservices.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "ui/radiobutton.h"

namespace caldrix {

namespace {

constexpr const char* kTestObjSection = "Settings";

// A missing edit yields `fallback`, so the caller's field keeps its value.
int32_t ReadIndex(platform::Dialog& dialog, int id, int32_t fallback) {
  auto* edit = dialog.Item<platform::EditBox>(id);
  if (!edit) return fallback;
  return static_cast<int32_t>(
      std::clamp<int64_t>(ParseCInteger(edit->Text()), INT32_MIN, INT32_MAX));
}

}  // namespace

// keyPrefix is built from the member typeName, since `name` has been moved from by then; typeName
// must stay declared before it. "Rock" gives "TESTDLG_Rock_".
CreateTestObjDlg::CreateTestObjDlg(std::string name, uint32_t count)
    : BaseDialog(kTemplateId),
      typeName(std::move(name)),
      keyPrefix("TESTDLG_" + typeName + "_"),
      itemCount(count) {
  const int32_t last = static_cast<int32_t>(itemCount) - 1;
  int32_t all = 1;
  if (platform::Profile* profile = GetAppProfile()) {
    startIndex = profile->GetInt(kTestObjSection, keyPrefix + "Start", 0);
    endIndex = profile->GetInt(kTestObjSection, keyPrefix + "End", last);
    all = profile->GetInt(kTestObjSection, keyPrefix + "All", 1);
  } else {
    endIndex = last;
  }
  rangeMode = 1 - all;
  Clamp();
}

// With 10 items, a range of 12 to 3 becomes 9 to 9: the start is pinned to 9 and the end is raised
// to it. An empty list gives -1 for both in either mode.
void CreateTestObjDlg::Clamp() {
  const int32_t last = static_cast<int32_t>(itemCount) - 1;
  if (rangeMode == 0) {
    startIndex = 0;
    endIndex = last;
  } else {
    startIndex = std::min(std::max(startIndex, 0), last);
    endIndex = std::min(std::max(endIndex, startIndex), last);
  }
  for (auto [id, value] : {std::pair{kStartId, startIndex}, std::pair{kEndId, endIndex}}) {
    if (auto* edit = Item<platform::EditBox>(id)) edit->SetText(std::to_string(value));
  }
}

bool CreateTestObjDlg::OnInitDialog() {
  SetText(StringPrintf("Create %s Objects", typeName.c_str()));
  if (platform::Wnd* all = ItemWnd(kAllId))
    all->SetText(StringPrintf("Create all %d", static_cast<int>(itemCount)));
  return BaseDialog::OnInitDialog();
}

void CreateTestObjDlg::DoDataExchange(bool save) {
  auto* all = Item<RadioButton>(kAllId);
  if (save) {
    startIndex = ReadIndex(*this, kStartId, startIndex);
    endIndex = ReadIndex(*this, kEndId, endIndex);
    if (all) rangeMode = all->SelectedIndex();
  } else {
    for (auto [id, value] : {std::pair{kStartId, startIndex}, std::pair{kEndId, endIndex}}) {
      if (auto* edit = Item<platform::EditBox>(id)) edit->SetText(std::to_string(value));
    }
    if (all) all->SelectIndex(rangeMode);
  }
  // Runs in both directions, so that OnCommand's UpdateData(true) also switches the edits after a
  // radio click.
  for (int id : {kStartId, kEndId}) {
    if (platform::Wnd* edit = ItemWnd(id)) edit->Enable(rangeMode == 1);
  }
}

void CreateTestObjDlg::OnOK() {
  BaseDialog::OnOK();
  // Clamped before the writes, so the profile and the caller get indices that fit the list.
  Clamp();
  if (platform::Profile* profile = GetAppProfile()) {
    profile->WriteInt(kTestObjSection, keyPrefix + "Start", startIndex);
    profile->WriteInt(kTestObjSection, keyPrefix + "End", endIndex);
    profile->WriteInt(kTestObjSection, keyPrefix + "All", rangeMode == 0 ? 1 : 0);
  }
}

void CreateTestObjDlg::OnCommand(const platform::CommandEvent& event) {
  // Choosing a radio button enables or disables the index edits at once.
  if ((event.id == kAllId || event.id == kRangeId) && event.code == 0) {
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
