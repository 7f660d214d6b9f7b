/*
 * Lets the user choose how a house detail attaches and writes that choice into a model
 * description. The choice is an index from 0 to 4 that starts from the saved setting, passes
 * through the list in DoDataExchange and is saved again on leaving the page. WriteDetailModelInfo
 * turns the same index into its type name.
 */
#include "accessories/buildingdetailwizpage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "accessories/modelwizardfinish.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "ui/combobox.h"
#include "ui/wizarddialog.h"

namespace caldrix {

// The stored setting may hold any number, so it is clamped: a saved 9 starts the page at 4.
BuildingDetailWizPage::BuildingDetailWizPage(uint32_t caption)
    : WizardPage(kTemplateId), caption_(caption), attach_(std::clamp(ModelWizardSetting(kSetting, 0), 0, 4)) {}

BuildingDetailWizPage::~BuildingDetailWizPage() = default;

std::string_view BuildingDetailWizPage::TypeOfAttach(int attach) {
  static constexpr std::string_view kTypes[5] = {"Wall", "Corner", "Gable", "Slope", "Upright"};
  return kTypes[std::clamp(attach, 0, 4)];
}

bool BuildingDetailWizPage::OnInitDialog() {
  if (!WizardPage::OnInitDialog()) return false;
  list_ = std::make_unique<ComboBox>();
  list_->Create(this, ItemRect(kListId), kListId);
  std::vector<std::string> items;
  SplitString(GetResString(kModesText), items, ',');
  // The list index is used directly as the attach value, so the comma-separated text must keep the
  // order of kTypes.
  list_->SetItems(items, attach_);
  return true;
}

void BuildingDetailWizPage::DoDataExchange(bool save) {
  WizardPage::DoDataExchange(save);
  if (!list_) return;
  if (save) attach_ = std::clamp(list_->CurSel(), 0, 4);
  else list_->SetCurSel(attach_);
}

void BuildingDetailWizPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(caption_));
}

// The list is read back first, because the setting is written from attach_.
void BuildingDetailWizPage::OnLeavePage() {
  SaveData();
  WriteModelWizardSetting(kSetting, attach_);
}

bool WriteDetailModelInfo(std::string_view target, int attach) {
  ResourceInfoTable* table = GetResourceInfoTable();
  const std::string path = ResourceInfoPathOf(target);
  bool written = false;
  // Without a table nothing is written, and the result is the same false and log line as for a
  // failed write.
  if (table) {
    ResourceTags& tags = table->tags();
    ResourceInfoFolder record;
    record.folder = tags.Intern(GetFullFolderOfPath(path));
    for (const char* column : {"Filename", "Category", "_Type"}) record.columns.push_back(tags.Intern(column));
    ResourceInfo row;
    row.values.push_back(tags.Intern(BuildingDetailWizPage::TypeOfAttach(attach)));
    record.entries.push_back(std::move(row));
    written = WriteResourceInfo(*table, path, record);
  }
  if (!written) LogWarning("House detail description %s not written", path.c_str());
  return written;
}

}  // namespace caldrix
